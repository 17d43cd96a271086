#pragma once
// Courses for the lesson benchmarks: a temporary course folder, a fresh game
// window about to start one of its scripts, and the bundled course played by
// the scripted student. Shared by the lesson benchmark and the peak-memory
// probe.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <string>

class TGameF;

namespace bench {

struct Course {
    QTemporaryDir dir;
    std::string programDir() const { return dir.path().toStdString() + "/"; }
    void write(const QString& name, const QByteArray& bytes) const;
};

// A fresh student in a fresh game window, about to start `script`.
TGameF* prepare(const Course& course, const QString& script);

// The bundled course in a temporary folder, and the saved work of a student
// who left it at its deepest step, the sixth editing question: played once
// by the scripted student, who answers every screen up to there and exits.
struct BundledCourse {
    Course course;
    qint32 progress = 0;
    bool ready = false;

    // `wholeLesson`: on past the sixth question to the publishing menu and out.
    explicit BundledCourse(bool wholeLesson = false);
};

}  // namespace bench
