#pragma once
// Handing a file to the outside word processor: starting it, waiting until it
// has come to the foreground, and typing a menu key sequence into it.
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>

namespace vx {

// A top-level window of any program. 0 is "none".
using WindowRef = quint64;

// Splits a command setting into words the way a shell does (blanks separate
// words; single quotes keep everything literally; double quotes keep blanks
// and let a backslash escape " \ $ and `; a backslash outside quotes escapes
// the next character). Nothing is expanded. nullopt for an unterminated quote.
std::optional<QStringList> splitCommandWords(const QString& setting);

// Starts `command` (the `WordProcessor` setting, split by splitCommandWords)
// on `filePath` without waiting for it, the path always passed as one
// argument of its own; falls back to LaunchFromAccessories. True when a
// program was started.
bool LaunchWordProcessor(const QString& command, const QString& filePath);

// The desktop's own choice of program for the file: the one its MIME
// database names for the file's extension, else its opener ("xdg-open"),
// started only when the database names a program for the file's content.
// True when started.
bool LaunchFromAccessories(const QString& filePath);

// Starts `words[0]` with the remaining words and then `filePath` as arguments,
// no shell involved. True when the program was started.
bool startProgram(const QStringList& words, const QString& filePath);

// What the program can learn about and do to other programs' windows. On X11
// the real desktop; elsewhere only our own activation is known, and the rest
// answers that it cannot act. Tests install a fake.
class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // The window in the foreground now. Without a desktop that tells, 1 while
    // this program is active and 0 otherwise.
    virtual WindowRef foreground() = 0;
    // nullopt when the desktop cannot tell.
    virtual std::optional<bool> exists(WindowRef window) = 0;
    // Asks the window to close. False when that cannot be done here.
    virtual bool requestClose(WindowRef window) = 0;
    // Presses (down = true) or releases a key given by its virtual-key code
    // (18 Alt, 'A'..'Z' letters, '0'..'9' digits, other codes as the
    // character itself). False when keys cannot be synthesized here.
    virtual bool key(int virtualKey, bool down) = 0;
    // Makes sure all synthesized events have reached the display.
    virtual void flush() {}
    // False where the desktop names no windows of other programs; then the
    // foreground wait follows this program's own activation.
    virtual bool knowsWindows() const { return true; }
};

// The desktop of this session (X11 when the program runs on it).
DesktopWindows& desktopWindows();
// Tests replace the desktop; nullptr brings back the real one.
void setDesktopWindows(std::unique_ptr<DesktopWindows> windows);

// The window in the foreground now.
WindowRef foregroundWindow();

// Processes events until another window than `before` is in the foreground
// (where windows are not known: until this program is no longer the active
// one). No time limit; returns early only when the application terminates.
void WaitForOtherForeground(WindowRef before);

// Alt with the first character, then every further character as a plain key
// press, to the window with the keyboard focus. False (and nothing sent) when
// this desktop cannot synthesize keys, or the sequence is empty.
bool SendMenuKeys(const std::string& sequence);

// Virtual-key code of the Alt key.
constexpr int VirtualKeyAlt = 18;

}  // namespace vx
