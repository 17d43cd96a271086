/*
 * Sets up the shared test session as if a student had signed in, runs lessons in a real game
 * window, and takes it all down again. Construction resets the session, so one student object at a
 * time can own it. Course files and the script base must be in place before runLesson(), which
 * returns when the lesson is over. The terminate flag is set whenever a game window is destroyed,
 * and so is cleared around each run.
 */
#include "support/signed_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/record_file.h"
#include "core/student_record.h"
#include "platform/wait.h"
#include "support/record_files.h"
#include "support/session.h"
#include "system/system_storage.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"

namespace vxtest {

namespace {

std::string bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

SignedInStudent::SignedInStudent() : SignedInStudent(Options()) {}

SignedInStudent::SignedInStudent(Options options) : options_(std::move(options)) {
    vxtest::resetSession();
    vx::resetTerminating();
    auto& s = vxtest::session();
    s.settings.ProgramDir = bytes(options_.programDir.isEmpty() ? dirs.programDir() : options_.programDir);
    s.settings.RecordDir = bytes(dirs.recordDir()) + options_.recordFile;
    if (options_.signIn) {
        // The saver holds a pointer to this object, which is why the destructor takes it out of
        // the session, which lives on.
        s.saveRecord = [this] { ++recordSaves; };
        s.records.signIn(0, {});
    }
    s.records.record().name = options_.name;
    s.records.record().classCode = options_.classCode;
}

SignedInStudent::~SignedInStudent() {
    // Destroying the window sets the terminate flag through the handler from runLesson(), so the
    // flag is cleared last. Events still pending run while the saver is in place.
    delete game.data();
    vx::processPendingEvents();
    vxtest::session().saveRecord = nullptr;
    vx::resetTerminating();
}

void SignedInStudent::copyFixtures(const QString& folder, const QStringList& names) const {
    for (const QString& name : names) {
        const QByteArray content = readFile(sourceDir() + "tests/fixtures/" + folder + "/" + name);
        EXPECT_FALSE(content.isEmpty()) << (folder + "/" + name).toStdString();
        dirs.writeProgramFile(name, content);
    }
}

void SignedInStudent::copyBundledCourse() const {
    const QDir course(sourceDir() + "course");
    for (const QString& name : course.entryList(QDir::Files))
        if (name != "CMakeLists.txt") dirs.writeProgramFile(name, readFile(course.filePath(name)));
}

void SignedInStudent::useScript(const QString& base) const {
    auto& s = vxtest::session();
    // The parts are joined without a separator, so the course folder must end in a slash:
    // "/tmp/c/" and "cats" give "/tmp/c/cats".
    s.settings.ScriptBase = s.settings.ProgramDir + bytes(base);
}

void SignedInStudent::runLesson(QSize size) {
    // The old window goes before the flag is cleared, because its destruction sets the flag and
    // the new lesson would start out terminating.
    if (game) delete game.data();
    vx::resetTerminating();
    game = new TGameF(vxtest::session());
    game->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(game, &QObject::destroyed, [] { vx::terminateApplication(); });
    if (size.isValid()) game->resize(size);
    game->show();
    game->LessonStart();
}

void SignedInStudent::writeRecordFile(const std::function<void(vx::StudentRecord&)>& fill) {
    ASSERT_GT(vxtest::writeRecordFile(vxtest::session(), bytes(recordPath()), vxtest::session().settings.ProgramDir,
                                      {{options_.name, options_.classCode, fill}}),
              0);
}

QString SignedInStudent::recordPath() const { return dirs.recordDir() + QString::fromStdString(options_.recordFile); }

QString SignedInStudent::holdPath() const {
    // SMITH, ANN of 5A gives "SMITH, ANN_5A.HLD".
    return dirs.recordDir() + QString::fromStdString(options_.name + "_" + options_.classCode + ".HLD");
}

}  // namespace vxtest
