// report-sample OUT.TLN COURSE_DIR [STUDENTS]: a record file of made-up
// students spread over the sections of a course, for the picture of the
// class report that the build draws and for the report's benchmark. Students
// are shared out over classes of 24; dates count back from today.
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "core/record_file.h"
#include "tools/class_report.h"

namespace {

// main builds the whole record file in memory, header, counters, then one record per student, and
// opens the output only at the end, so a course that cannot be read leaves it untouched. Names,
// dates and progress follow from the index s through remainders, not from random numbers.
const char* const Given[] = {"ADA",  "BEN",  "CARA", "DEV",  "ELLA", "FINN", "GWEN", "HUGO",
                             "IRIS", "JOEL", "KAYA", "LIAM", "MIRA", "NOAH", "OLGA", "PIET"};
const char* const Family[] = {"ARDEN", "BROOK", "CALLOW", "DUNMORE", "ELLERY", "FENWICK", "GARLAND", "HOLT",
                              "IVES",  "JARVIS", "KEMBLE", "LOWRY", "MARCH", "NORTHAM", "OAKLEY", "PRYCE"};

// Pads with spaces or cuts to exactly the field's width, so rec keeps its length and later fields
// their offsets.
void put(std::string& rec, int field, const std::string& text) {
    const int width = vx::FieldTable[field].Width;
    rec.replace(size_t(vx::FieldOffset(field)), size_t(width), (text + std::string(size_t(width), ' ')).substr(0, size_t(width)));
}

// Lowest byte first, whatever the machine's byte order: 300 is stored as 2C 01 00 00.
void put(std::string& rec, int field, qint32 v) {
    const auto u = quint32(v);
    for (int i = 0; i < 4; ++i) rec[size_t(vx::FieldOffset(field) + i)] = char((u >> (8 * i)) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: report-sample OUT.TLN COURSE_DIR [STUDENTS]\n");
        return 1;
    }
    const int students = argc > 3 ? std::max(1, std::min(vx::MaxStudents, std::atoi(argv[3]))) : 12;
    try {
        const vx::report::CourseOutline c = vx::report::readCourseOutline(argv[2]);
        std::string file = vx::NewRecordHeader("/opt/vexum/");
        // The header's length is the record size: the counters fill the second record, and
        // readRecordSnapshot looks for student i at record 2 + i.
        const size_t size = file.size();
        std::string counter = std::to_string(students) + "," + std::to_string(students);
        counter.resize(size, '\0');
        file += counter;
        const qint32 today = vx::TodayDayNumber();
        const int n = int(c.starts.size());
        for (int s = 0; s < students; ++s) {
            std::string rec(size, '\0');
            // The shift by s / 16 keeps name pairs from repeating within 256 students: student 0
            // is ARDEN, ADA and student 16 is ARDEN, BEN.
            put(rec, vx::NameField, std::string(Family[(s * 7) % 16]) + ", " + Given[(s * 5 + s / 16) % 16]);
            // Students 0 to 11 are in 4A, 12 to 23 in 5A, and 24 starts 4B.
            put(rec, vx::ClassCodeField, std::string(s % 24 < 12 ? "4" : "5") + char('A' + (s / 24) % 26));
            put(rec, vx::CommentField, s % 5 == 2 ? "Lovely ideas. Now try a stronger topic sentence." : "");
            put(rec, vx::HoldField, "");
            put(rec, vx::WPField, "");
            // Most worked this week; every seventh has been away for a while.
            put(rec, vx::DateField, today - (s % 7 == 3 ? 9 + s % 5 : s % 4));
            put(rec, vx::RoundsField, 1 + s % 6);
            const int k = (s * 3) % (n + 2);  // 0: not started, n + 1: finished
            qint32 progress = k == 0 ? 0 : k > n ? c.scriptSize : c.starts[size_t(k - 1)];
            if (k > 0 && k <= n) {  // somewhere inside the section
                const qint32 end = k < n ? c.starts[size_t(k)] : c.endPoint;
                // At most 89 percent of the section is added, so progress stays inside it. For s =
                // 3 in a section from 1000 to 2000, 111 % 90 = 21 gives 1210. The 64-bit product
                // keeps long sections from overflowing.
                progress += qint32(qint64(end - progress) * ((s * 37) % 90) / 100);
            }
            put(rec, vx::ProgressField, progress);
            put(rec, vx::PositionTotalField, k > n ? c.endPoint : k == 0 ? 0 : c.scriptSize);
            file += rec;
        }
        QFile out(QString::fromLocal8Bit(argv[1]));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(file.data(), qint64(file.size())) != qint64(file.size()))
            throw vx::VxError(std::string("cannot write ") + argv[1]);
    } catch (const vx::VxError& e) {
        std::fprintf(stderr, "report-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
