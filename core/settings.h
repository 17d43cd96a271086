#pragma once
// The program's paths and the options of Game.ini, as one value. Game.ini
// holds the options for sound, pictures, import and the external programs;
// it is read once at start-up and created with the defaults when it does not
// exist. Nothing writes it later: the toolbar's Sound and Graphic buttons
// change the value for the rest of the run only.
#include <string>
#include <vector>

namespace vx {

class Storage;

struct Settings {
    // --- program ---
    std::string ProgramDir;  // ends in the path separator
    std::string ScriptBase;  // ProgramDir + fourth line of Title
    std::string RecordDir;
    std::string HelpFile;    // ProgramDir + "Davaruro.hlp"
    // The course's title: the caption of the program's own messages.
    std::string ApplicationTitle;
    std::vector<std::string> Arguments;  // command-line arguments after the program name

    // --- Game.ini ---
    bool SoundOn = true;
    bool GraphicsOn = true;
    bool AskAboutGraphics = true;
    bool AskAboutSound = true;
    bool AllowImport = false;
    bool SpellingCheck = false;
    std::string WordProcessor;
    std::string WordProcessorExtension;
    std::string SpellingStart;
    // Help for students who read or spell with difficulty; both on unless
    // Game.ini turns them off. Never written to a Game.ini the program creates.
    bool ReadAloud = true;            // "Multimedia", "Read Aloud"
    bool SpellingWhileTyping = true;  // "Spelling", "Check While Typing"
    std::string SpellingDictionary;   // "Spelling", "Dictionary": a name or a .dic path

    // While set, closing the title screen ends the program; the Start
    // button clears it.
    bool QuitOnTitleClose = false;
};

// Reads Game.ini of the program file's folder from `storage`: ProgramDir,
// HelpFile, the Game.ini options and QuitOnTitleClose (true) are set, the
// other paths are empty. Throws VxError "Unable to write to <path>" when
// Game.ini is missing and cannot be created.
Settings loadSettings(const Storage& storage);
// The same for a given program folder (ending in the path separator), in the
// file system's own bytes.
Settings loadSettings(const Storage& storage, const std::string& programDir);

// The folder of the running program's file, ending in '/'.
std::string programDirOfExecutable();

}  // namespace vx
