/*
 * Finds the program's folder, reads Game.ini there through the caller's Storage and returns the
 * options as one Settings value. The shorter loadSettings looks up the folder and hands it to the
 * longer one, which appends file names directly and so relies on the closing '/'. A file that
 * cannot be read, or a missing one that cannot be created, ends in VxError and no settings are
 * returned.
 */
#include "core/settings.h"

#include "core/error.h"
#include "core/ini_file.h"

#include <QCoreApplication>
#include <QFile>

namespace vx {

std::string programDirOfExecutable() {
    // Qt knows this path only once the QCoreApplication object exists. encodeName turns it into
    // the byte form that Storage expects.
    std::string dir = QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

Settings loadSettings(const Storage& storage) { return loadSettings(storage, programDirOfExecutable()); }

Settings loadSettings(const Storage& storage, const std::string& programDir) {
    Settings s;
    s.ProgramDir = programDir;
    s.HelpFile = programDir + "Davaruro.hlp";

    // Turns the folder's bytes back into a QString for IniFile, undoing encodeName.
    const QString path = QFile::decodeName(QByteArray::fromStdString(programDir + "Game.ini"));
    IniFile ini(storage, path);
    // Defaults in place of the teacher's settings would go unnoticed.
    if (!ini.readError().empty()) throw VxError("Unable to read " + programDir + "Game.ini: " + ini.readError());
    // The defaults for the switches repeat the initialisers in Settings; change both together.
    s.SoundOn = ini.readBool("Multimedia", "Sound", true);
    s.GraphicsOn = ini.readBool("Multimedia", "Graphics", true);
    s.AskAboutGraphics = ini.readBool("Multimedia", "Ask about Graphics", true);
    s.AskAboutSound = ini.readBool("Multimedia", "Ask about Sound", true);
    s.AllowImport = ini.readBool("Extras", "Allow Import", false);
    s.WordProcessor = ini.readString("External Programs", "Word Processor", "WordPad.exe");
    s.WordProcessorExtension = ini.readString("External Programs", "Word Processor Extension", "DOC");
    s.SpellingCheck = ini.readBool("Spelling", "Check", false);
    s.SpellingStart = ini.readString("Spelling", "Start", "");
    s.ReadAloud = ini.readBool("Multimedia", "Read Aloud", true);
    s.SpellingWhileTyping = ini.readBool("Spelling", "Check While Typing", true);
    s.SpellingDictionary = ini.readString("Spelling", "Dictionary", "");

    if (!ini.existed()) {
        // A fresh program folder gets a file the teacher can edit; the
        // spelling keys stay out of it until someone adds them.
        ini.writeBool("Multimedia", "Sound", s.SoundOn);
        ini.writeBool("Multimedia", "Graphics", s.GraphicsOn);
        ini.writeBool("Multimedia", "Ask about Graphics", s.AskAboutGraphics);
        ini.writeBool("Multimedia", "Ask about Sound", s.AskAboutSound);
        ini.writeBool("Extras", "Allow Import", s.AllowImport);
        // These two literals repeat the defaults read above, so a new default must be changed in
        // both places.
        ini.writeString("External Programs", "Word Processor", "WordPad.exe");
        ini.writeString("External Programs", "Word Processor Extension", "DOC");
        try {
            ini.save();
        } catch (const VxError&) {
            // Replaces the message from save, dropping its detailed reason. Other exception types
            // pass through unchanged.
            throw VxError("Unable to write to " + programDir + "Game.ini");
        }
    }
    // Settings itself starts with false here, so only a loaded value has this switched on.
    s.QuitOnTitleClose = true;
    return s;
}

}  // namespace vx
