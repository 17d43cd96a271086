#pragma once
// The lesson suites' fixture: a signed-in student, the small lesson courses
// of the fixtures folder, and the scripted student's checks they share.

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include "core/course_file.h"
#include "core/hold_file.h"
#include "core/text.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/app/wave_player.h"
#include "ui/lesson/interpreter.h"
#include "ui/lesson/lesson_boxes.h"
#include "ui/lesson/resume.h"
#include "ui/publishing/publishing_menu.h"
#include "ui/screens/instruction_box.h"
#include "ui/screens/spell_check.h"
#include "ui/screens/topic_picker.h"

namespace {


using vxtest::Student;

class Lesson : public ::testing::Test {
protected:
    void SetUp() override {
        sounds.clear();
        vx::WavePlayer::setObserver([this](const QString& path) { sounds << QFileInfo(path).fileName(); });
        for (const char* f : {"cats.thm", "dogs.thm"}) copyFixture(f);
    }

    void TearDown() override { vx::WavePlayer::setObserver(nullptr); }

    void copyFixture(const QString& name) { signedIn.copyFixtures("lesson", {name}); }

    // Runs the lesson of `script` in a fresh game window until it closes;
    // the script is the fixture of that name unless the test wrote its own.
    void run(const QString& script) {
        if (!QFile::exists(dirs.programDir() + script + ".scr")) copyFixture(script + ".scr");
        signedIn.useScript(script);
        signedIn.runLesson();
    }

    std::string holdPath() const { return signedIn.holdPath().toStdString(); }
    // A first lesson on the cats topic, left at its last direction line.
    void leaveAtTheLastWords();
    // The section labels as the game window shows them: text and size.
    QStringList sectionLabels() const {
        QStringList shown;
        for (QLabel* label : {game->SectionsL1, game->SectionsL2})
            shown << QString("%1 %2x%3").arg(label->text()).arg(label->width()).arg(label->height());
        return shown;
    }
    QStringList lastWordsSections;
    std::string caption() const {
        InstructionBox* box = vxtest::screens().InstructionBox;
        return box ? vx::fromQt(vx::boxCaption(box)) : std::string();
    }

    vxtest::SignedInStudent signedIn;
    vxtest::TestDirs& dirs = signedIn.dirs;
    QPointer<TGameF>& game = signedIn.game;
    int& recordSaves = signedIn.recordSaves;
    QStringList sounds;
};

// The instruction box shows `text` (its first displayed line).
inline vxtest::Action instructionShows(const std::string& text, vxtest::Action then) {
    return vxtest::checkThen(
        [text] {
            InstructionBox* box = vxtest::screens().InstructionBox;
            ASSERT_TRUE(box);
            EXPECT_EQ(vx::boxText(box), text);
        },
        std::move(then));
}

inline void Lesson::leaveAtTheLastWords() {
    Student first;
    first.expect("InstructionBox", vxtest::pressOk())
        .expect("TopicPicker", vxtest::pickTopic(1))
        .expect("InputBox", vxtest::typeAndOk("they purr"))
        .expect("InputBox", vxtest::typeAndOk("to nap"), "complete")
        .expect("InstructionBox", instructionShows("Last words.", vxtest::checkThen([this] {
                                                       lastWordsSections = sectionLabels();
                                                   }, vxtest::exitGame())));
    run("topic");
    first.verify();
}

}  // namespace
