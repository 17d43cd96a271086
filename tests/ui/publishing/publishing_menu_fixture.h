#pragma once
// The publishing menu suites' fixtures: a menu in a game window for a
// signed-in student, and the same with the lesson's last screens (the draft
// and the instruction box) in place.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <QString>

#include "core/text.h"
#include "platform/plugins.h"
#include "platform/save_file.h"
#include "pubtest.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "support/wait_until.h"
#include "ui/app/game_window.h"
#include "ui/publishing/printing.h"
#include "ui/publishing/printout.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"

namespace pubtest {

// A publishing menu in a game window, for a signed-in student, with a stand-in
// word processor that notes the file it was started on.
class PublishingMenu : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::session().settings.WordProcessorExtension = "DOC";
        auto& s = vxtest::session();
        s.settings.SpellingStart = "TS";
        wp_ = dirs_.programDir() + "wp";
        QFile f(wp_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\"; cat \"$1\" >> \"$0.tmp\"; mv \"$0.tmp\" \"$0.started\"\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.settings.WordProcessor = vx::fromQt(wp_);
        game_ = new TGameF(vxtest::session());
        game_->resize(800, 600);
        game_->show();
    }
    void TearDown() override {
        vx::setSaveDialogRunner(nullptr);
        vx::setPrintDialogRunner(nullptr);
        vx::setPrintQueueProbe(nullptr);
        vx::setPrintJobObserver({});
        vx::setPluginDirs({});
        vx::setWriteFaultInjector(nullptr);
        delete game_.data();
        vxtest::resetSession();
    }
    PublishingMenuWindow* open() {
        PublishingMenuWindow* menu = vx::openPublishingMenu(vxtest::session(), 632);
        EXPECT_EQ(vxtest::screens().PublishingMenu, menu);
        return menu;
    }
    std::string wp() const { return vxtest::session().records.record().paragraphFile; }
    QString defaultFile() const { return dirs_.recordDir() + "SMITH, JOHN_5A.DOC"; }
    // What the stand-in word processor was started on, and the file's bytes then.
    QByteArray started() {
        if (!vxtest::waitUntil([&] { return QFile::exists(wp_ + ".started"); })) return "<not started>";
        return vxtest::readFile(wp_ + ".started");
    }
    bool gameClosed() const { return game_.isNull() || !game_->isVisible(); }

    vxtest::SignedInStudent signedIn_{pubtest::johnSmith()};
    vxtest::TestDirs& dirs_ = signedIn_.dirs;
    QString wp_;
    QPointer<TGameF> game_;
};

// The lesson's last screens: the draft with the finished paragraph and the
// instruction box whose OK the interpreter waits on.
class PublishingWithDraft : public PublishingMenu {
protected:
    void SetUp() override {
        PublishingMenu::SetUp();
        vxtest::screens().InstructionBox = new InstructionBox(vxtest::session());
        ShowBoxText(vxtest::screens().InstructionBox, "Print or save your paragraph.");
        vxtest::screens().DraftBox = new InstructionBox(vxtest::session());
        // Two paragraphs as the draft view builds them.
        ShowBoxText(vxtest::screens().DraftBox, "     The sun rose. It was warm.\\\\     We went out.");
    }
};

}  // namespace pubtest
