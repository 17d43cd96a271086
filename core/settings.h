#pragma once
// Game.ini: the program's options for sound, pictures, import and the
// external programs, read once at start-up into the program-wide state and
// created with the defaults when it does not exist. Nothing writes it later.
#include <string>

namespace vx {

// Sets ProgramDir (from the program file's folder), HelpFile, the settings
// variables and QuitOnTitleClose. Throws VxError "Unable to write to <path>"
// when Game.ini is missing and cannot be created.
void loadSettings();
// The same for a given program folder (ending in the path separator), in the
// file system's own bytes.
void loadSettings(const std::string& programDir);

// The folder of the running program's file, ending in '/'.
std::string programDirOfExecutable();

}  // namespace vx
