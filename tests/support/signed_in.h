#pragma once
// A student signed in for a lesson, as the sign-in leaves the program: fresh
// program state on temporary program and record folders, the student taken
// at slot 0 with a name and class code, the course files the test asks for
// in the program folder. Saving the student's record is counted instead of
// written, unless the test writes a record file of its own. Everything is
// undone when the object goes: the game window closed, the saver and the
// terminate flag restored.
//
//   vxtest::SignedInStudent student;                 // SMITH, ANN of 5A
//   student.copyFixtures("lesson", {"cats.thm", "dogs.thm"});
//   student.useScript("cats");                       // cats.scr, written before
//   student.runLesson();                             // until the game closes
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "support/testdirs.h"

class TGameF;

namespace vx {
struct StudentRecord;
}

namespace vxtest {

class SignedInStudent {
public:
    struct Options {
        std::string name = "SMITH, ANN";
        std::string classCode = "5A";
        // The record file, in the record folder.
        std::string recordFile = "TALORIN.TLN";
        // The course's folder, used where it is; empty: the program folder.
        QString programDir;
        // False: no slot is taken, so nothing saves the record (the student
        // has a name and class for the files only, or is known to the record
        // file the test writes), and the program's own saver stays.
        bool signIn = true;
    };
    SignedInStudent();
    explicit SignedInStudent(Options options);
    ~SignedInStudent();
    SignedInStudent(const SignedInStudent&) = delete;
    SignedInStudent& operator=(const SignedInStudent&) = delete;

    // Copies files of tests/fixtures/<folder>/ into the program folder; a
    // file that is not there is a test failure.
    void copyFixtures(const QString& folder, const QStringList& names) const;
    // Copies the course of the sources into the program folder.
    void copyBundledCourse() const;
    // The lesson's main script: `base`.scr in the course folder.
    void useScript(const QString& base) const;

    // Writes a new record file for the course holding this student alone,
    // with the record as `fill` leaves it; the session signs the student in
    // at the slot taken.
    void writeRecordFile(const std::function<void(vx::StudentRecord&)>& fill);
    QString recordPath() const;

    // Runs the lesson in a fresh game window (of `size`, when given) until the
    // window closes; as in the program, closing it ends the application.
    void runLesson(QSize size = QSize());

    // The student's hold file, where the program keeps it: the record folder.
    QString holdPath() const;
    const Options& options() const { return options_; }
    TestDirs dirs;
    QPointer<TGameF> game;
    // How often the lesson saved the student's record since the sign-in (or
    // since the test last set it).
    int recordSaves = 0;

private:
    Options options_;
};

}  // namespace vxtest
