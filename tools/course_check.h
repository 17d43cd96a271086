#pragma once
// The course checker of "vexum-course check DIR": reads a course directory the
// way the program does (Title, main script, topic files, each through TFileU)
// and lists every problem an author can make, as "file:line: message".
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::course {

struct Problem {
    std::string file;  // name inside the course directory, e.g. "Paragraph.scr"
    int line;          // from 1
    std::string message;
};

// All problems of the course in `dir`, Title first, then the main script,
// then the topic files by name; within a file by line.
std::vector<Problem> checkCourse(const std::string& dir);

// Prints each problem as "file:line: message" and returns the exit code:
// 0 for a clean course, 1 otherwise.
int runCheck(const std::string& dir, std::ostream& out);

}  // namespace vx::course
