// vexum-course: tools for course authors, reading course files the way the
// program does.
#include "tools/course_tool.h"

#include <QCoreApplication>
#include <cstring>
#include <iostream>

namespace {

// A new subcommand: a function in its own source file, declared in
// course_tool.h, and one row here.
const vx::tool::Subcommand Subcommands[] = {
    {"lines", "FILE", 1, "print each line the program walks: position, tab, bytes; then -1",
     vx::tool::linesCommand},
    {"decode", "CODED PLAIN", 2, "write the text of a coded course file", vx::tool::decodeCommand},
    {"encode", "PLAIN CODED", 2, "write a coded course file (texts of at most 65535 bytes)",
     vx::tool::encodeCommand},
    {"check", "DIR", 1, "list the problems of the course in DIR as file:line: message", vx::tool::checkCommand},
};

void usage(std::ostream& err) {
    err << "usage:\n";
    for (const auto& c : Subcommands)
        err << "  vexum-course " << c.name << ' ' << c.operands << "\n      " << c.summary << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc >= 2) {
        for (const auto& c : Subcommands) {
            if (std::strcmp(argv[1], c.name) != 0) continue;
            if (std::size_t(argc - 2) != c.operandCount) break;
            const std::vector<std::string> args(argv + 2, argv + argc);
            return c.run(args, std::cout, std::cerr);
        }
    }
    usage(std::cerr);
    return 2;
}
