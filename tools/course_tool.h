#pragma once
// The subcommands of vexum-course. Each lives in a source file of its own and
// is listed once in the table of vexum_course.cpp.
#include <iosfwd>
#include <string>
#include <vector>

namespace vx::tool {

// `args` are the words after the subcommand's name, as many as it declares.
// Returns the program's exit code.
using CommandFn = int (*)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

struct Subcommand {
    const char* name;
    const char* operands;  // for the usage text, e.g. "FILE"
    std::size_t operandCount;
    const char* summary;
    CommandFn run;
};

int linesCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int decodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int encodeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int checkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whole files as bytes; file names are the file system's own bytes.
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);
// Through the program's whole-file save; false with the reason on failure.
bool writeWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace vx::tool
