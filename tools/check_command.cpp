// "check": the course checker.
#include "tools/course_check.h"
#include "tools/course_tool.h"

namespace vx::tool {

int checkCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    return course::runCheck(args[0], out);
}

}  // namespace vx::tool
