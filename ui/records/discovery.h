#pragma once
// Finding the record file once the record directory is known: its name, a
// check that it has this program's layout (or a new one), the student list,
// and the sign-in lists filled from it.
#include <string>
#include <vector>

namespace vx {

struct Session;
struct Settings;

// Runs once per start. On entry the session's RecordDir is the record
// directory (ending in the separator, or empty); from then on it is the
// record file's path.
void DiscoverRecords(Session& session);

// The record file's name: the common prefix of the first "*.itm" and the
// first "*.cat" of the program directory when the two prefixes (up to and
// with the first dot) are equal, letter case counting, else the script's
// file name; then "TLN". Appended to RecordDir.
void NameRecordFile(Settings& settings);
// The same rule over the program directory's file names, for callers that
// have listed them already.
std::string RecordFileName(const std::vector<std::string>& itmFiles, const std::vector<std::string>& catFiles,
                           const std::string& scriptBase);

// A record file of another layout or another program directory: left as it
// is, the teacher is told to remove or rename it, and the program ends.
// `ownerDir` is the program directory a file of this layout names, when that
// is what differs; the message then names it beside `programDir`.
void RejectRecordFile(const std::string& programDir, const std::string& path,
                      const std::string& ownerDir = std::string());

}  // namespace vx
