#pragma once
// A game window with list workspaces in it, and a catcher that answers the
// program's message boxes and remembers what they said.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/wait.h"
#include "support/session.h"
#include "support/shown_items.h"
#include "support/wait_until.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/screens/list_workspace.h"

namespace vxtest {

// Answers every message box with OK while it lives.
class MessageCatcher {
public:
    MessageCatcher() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                seen_.emplace_back(box->text().toStdString(), box->windowTitle().toStdString());
                box->accept();
            }
        });
        timer_.start();
    }
    const std::vector<std::pair<std::string, std::string>>& seen() const { return seen_; }
    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto& s : seen_) t.push_back(s.first);
        return t;
    }
    void clear() { seen_.clear(); }

private:
    QTimer timer_;
    std::vector<std::pair<std::string, std::string>> seen_;
};

inline std::vector<std::string> items(const ListWorkspace* w) { return shownItems(w); }

inline const std::string M = "\xB6";  // the paragraph marker

class Workspaces : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        game = new TGameF(vxtest::session());
        game->resize(900, 640);
        game->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(game));
    }
    void TearDown() override {
        delete game;
        vxtest::resetSession();
    }
    // The lesson's list that the workspace of a window reference shows.
    static vx::ItemList& listOf(const QPointer<ListWorkspace>& ref) {
        auto& s = vxtest::session();
        vx::ParagraphModel& model = s.lesson.paragraph;
        if (&ref == &vxtest::screens().WritingNotepad) return model.sentences();
        if (&ref == &vxtest::screens().ParagraphNotepad) return model.paragraph();
        EXPECT_EQ(&ref, &vxtest::screens().PreBox) << "not a list workspace's reference";
        return model.ideas();
    }
    // A shown workspace put into the given window reference, its list of
    // the lesson holding `texts` and nothing else.
    ListWorkspace* make(QPointer<ListWorkspace>& ref, const std::vector<std::string>& texts,
                   const std::vector<int>& picked = {}) {
        vx::ItemList& list = listOf(ref);
        list.clear();
        list.open();
        for (std::size_t i = 0; i < texts.size(); ++i) list.append(texts[i], i < picked.size() ? picked[i] : 0);
        auto* w = new ListWorkspace(vxtest::session(), list);
        ref = w;
        w->setGeometry(0, 0, 400, 300);
        w->show();
        return w;
    }
    QPoint itemCentre(ListWorkspace* w, int row) { return w->list()->visualItemRect(w->list()->item(row)).center(); }
    void click(ListWorkspace* w, int row) {
        QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {}, itemCentre(w, row));
    }
    // A key pressed by the student with the focus in the list.
    void key(ListWorkspace* w, int k, Qt::KeyboardModifiers mods = {}) {
        if (QApplication::focusWidget() != w->list()) w->focusList();
        QTest::keyClick(w->list(), Qt::Key(k), mods);
    }

    TGameF* game = nullptr;
};

}  // namespace vxtest
