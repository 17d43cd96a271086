// The scripted student's input, as either of its implementations gives it:
// this suite is built once with Qt Test's and once with the plain events of
// the peak probe, and the same events and the same focus must come of both.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "support/student_input.h"
#include "support/wait_until.h"

namespace {

// The fields are copied out because the event itself lives only while it is being delivered.
// Equality covers all four, so a wrong modifier or text fails a comparison just as a wrong key
// does.
struct Key {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool operator==(const Key& o) const {
        return type == o.type && key == o.key && modifiers == o.modifiers && text == o.text;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Key.
// std::hex stays in force for the modifiers too: Shift alone prints as 2000000.
void PrintTo(const Key& k, std::ostream* os) {
    *os << (k.type == QEvent::KeyPress ? "press " : "release ") << std::hex << k.key << " mods " << k.modifiers.toInt()
        << " text \"" << k.text.toStdString() << "\"";
}

// The key and mouse events that reach a widget, in order.
class EventLog : public QObject {
public:
    explicit EventLog(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<Key> keys;
    std::vector<QMouseEvent*> mice;
    ~EventLog() override { qDeleteAll(mice); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(event);
            // QKeyEvent::modifiers() flips the bit of a modifier key in that key's own event: a
            // Shift press sent with no modifiers held is recorded with Shift, and its release,
            // sent with Shift held, is recorded with none.
            keys.push_back({k->type(), k->key(), k->modifiers(), k->text()});
        } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            // The event belongs to its sender and is gone after delivery, so a clone is kept; the
            // log owns the clones and deletes them in its destructor.
            mice.push_back(static_cast<QMouseEvent*>(event)->clone());
        }
        // False lets the event go on to the widget, so a logged line edit still takes the text.
        return false;
    }
};

// A window of the widgets the student meets: a line edit (which has the
// focus), a push button, a tool button, a panel that takes the focus of a
// click on the label inside it, a list and a text area.
class StudentInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        // Adding them to the layout makes them children of the window, which then deletes them;
        // the label goes the same way under the panel.
        for (QWidget* w : std::initializer_list<QWidget*>{edit, button, tool, panel, list, text}) layout->addWidget(w);
        panel->setFocusPolicy(Qt::ClickFocus);
        (new QVBoxLayout(panel))->addWidget(label);
        list->addItems({"soft grey fur", "chases string", "sleeps on my bed"});
        window.resize(300, 500);
        window.show();
        edit->setFocus();
        // A window becomes active asynchronously, and hasFocus() is true only in the active
        // window, so a test starts once both hold. A fatal failure here skips the test body.
        ASSERT_TRUE(vxtest::waitUntil([this] { return window.isActiveWindow() && edit->hasFocus(); }));
    }
    QWidget window;
    QLineEdit* edit = new QLineEdit;
    QPushButton* button = new QPushButton("OK");
    QToolButton* tool = new QToolButton;
    QWidget* panel = new QWidget;
    QLabel* label = new QLabel("a label");
    QListWidget* list = new QListWidget;
    QTextEdit* text = new QTextEdit;
};

// Each build names the suite after its implementation.
class STUDENT_INPUT : public StudentInputTest {};

TEST_F(STUDENT_INPUT, AKeyComesDownAndUpInsideItsModifiers) {
    EventLog log(edit);
    // Control is named first here, but flags carry no order: the modifiers go down Shift, then
    // Control, and come up reversed.
    vxtest::pressKey(edit, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier);
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // A modifier key's own event reports the modifiers as they are after it,
    // as the window system's do.
    const std::vector<Key> expected = {
        {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, ""},
        {QEvent::KeyPress, Qt::Key_Control, both, ""},
        {QEvent::KeyPress, Qt::Key_End, both, ""},
        {QEvent::KeyRelease, Qt::Key_End, both, ""},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::ShiftModifier, ""},
        {QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, ""},
    };
    EXPECT_EQ(log.keys, expected);
}

TEST_F(STUDENT_INPUT, TypedTextIsOneKeyPerCharacterAndReturnTypesACarriageReturn) {
    EventLog log(edit);
    int returns = 0;
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++returns; });
    // The capital B comes without a Shift press: its case is carried by the event's text alone.
    vxtest::typeText(edit, "aB.");
    vxtest::pressKey(edit, Qt::Key_Return);
    const std::vector<Key> expected = {
        {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"},      {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a"},
        {QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "B"},      {QEvent::KeyRelease, Qt::Key_B, Qt::NoModifier, "B"},
        {QEvent::KeyPress, Qt::Key_Period, Qt::NoModifier, "."}, {QEvent::KeyRelease, Qt::Key_Period, Qt::NoModifier, "."},
        {QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"},
        {QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r"},
    };
    EXPECT_EQ(log.keys, expected);
    EXPECT_EQ(edit->text(), "aB.");
    EXPECT_EQ(returns, 1);
}

TEST_F(STUDENT_INPUT, EditingKeysWorkOnTheText) {
    text->setPlainText("My cat Luna\nis the funniest");
    text->setFocus();
    // setPlainText() leaves the cursor at the start, so Ctrl+End has to come before the typing.
    vxtest::pressKey(text, Qt::Key_End, Qt::ControlModifier);
    vxtest::typeText(text, " pet");
    EXPECT_EQ(text->toPlainText(), "My cat Luna\nis the funniest pet");
    // Shift+Home selects back to the start of the second line only, so Backspace leaves the first
    // line and its newline.
    vxtest::pressKey(text, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(text->textCursor().selectedText(), "is the funniest pet");
    vxtest::pressKey(text, Qt::Key_Backspace);
    EXPECT_EQ(text->toPlainText(), "My cat Luna\n");
}

TEST_F(STUDENT_INPUT, AShortcutOfTheWindowTakesItsKeyFirst) {
    auto* save = new QAction(&window);
    save->setShortcut(Qt::CTRL | Qt::Key_S);
    // The shortcut works only once its action belongs to a widget; its default context is that
    // widget's window, so it fires while the line edit has the focus.
    window.addAction(save);
    int saved = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saved; });
    vxtest::pressKey(edit, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(STUDENT_INPUT, AClickIsAPressAndAReleaseAtOnePoint) {
    EventLog log(label);
    vxtest::clickAt(label, QPoint(5, 6));
    ASSERT_EQ(log.mice.size(), 2u);
    for (QMouseEvent* e : log.mice) {
        EXPECT_EQ(e->position().toPoint(), QPoint(5, 6));
        EXPECT_EQ(e->globalPosition().toPoint(), label->mapToGlobal(QPoint(5, 6)));
        EXPECT_EQ(e->button(), Qt::LeftButton);
    }
    EXPECT_EQ(log.mice[0]->type(), QEvent::MouseButtonPress);
    // button() names the one that changed, buttons() those down after the event, so the release
    // reports the left button in the first and none in the second.
    EXPECT_EQ(log.mice[0]->buttons(), Qt::LeftButton);
    EXPECT_EQ(log.mice[1]->type(), QEvent::MouseButtonRelease);
    EXPECT_EQ(log.mice[1]->buttons(), Qt::NoButton);
}

TEST_F(STUDENT_INPUT, AClickMovesTheFocusByTheWidgetsFocusPolicies) {
    struct Case {
        const char* what;
        QWidget* clicked;
        QWidget* focused;
    };
    const Case cases[] = {
        {"a push button takes it", button, button},
        {"a tool button leaves it where it was", tool, edit},
        {"a label gives it to the panel it is in", label, panel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with the focus in the line edit; otherwise the tool button's case would
        // find it on the push button clicked before.
        edit->setFocus();
        ASSERT_TRUE(vxtest::waitUntil([this] { return edit->hasFocus(); }));
        vxtest::clickAt(c.clicked);
        EXPECT_EQ(QApplication::focusWidget(), c.focused);
    }
}

TEST_F(STUDENT_INPUT, AClickedButtonIsPressedOnce) {
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    vxtest::clickAt(button);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());
}

TEST_F(STUDENT_INPUT, AClickOnAnItemOfAListMakesItTheCurrentOne) {
    QListWidgetItem* clicked = nullptr;
    QObject::connect(list, &QListWidget::itemClicked, [&](QListWidgetItem* item) { clicked = item; });
    // An item view takes its mouse events on the viewport, and visualItemRect() is in the
    // viewport's coordinates, so its centre needs no mapping.
    vxtest::clickAt(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(clicked, list->item(1));
    EXPECT_TRUE(list->hasFocus());
}

// Return closes many boxes of the program: the key's release must not reach
// the widget it deleted.
TEST_F(STUDENT_INPUT, AKeyThatDeletesItsWidgetEndsThere) {
    struct DeleteOnReturn : QObject {
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
                // Deleting the line edit also takes it out of its parent, so the window will not
                // delete it again. True must follow: it stops Qt from delivering the press to the
                // deleted object.
                delete o;
                return true;
            }
            return false;
        }
    } filter;
    // The fixture's edit dangles after the key press; this pointer turns null by itself.
    QPointer<QLineEdit> doomed(edit);
    edit->installEventFilter(&filter);
    vxtest::pressKey(edit, Qt::Key_Return);
    EXPECT_TRUE(doomed.isNull());
}

}  // namespace
