#include "platform/launch.h"

#include <QGuiApplication>
#include <QProcess>

#include "platform/opener.h"
#include "platform/wait.h"
#include "platform/x11.h"

namespace vx {

std::optional<QStringList> splitCommandWords(const QString& setting) {
    QStringList words;
    QString word;
    bool inWord = false;
    enum { Plain, Single, Double } mode = Plain;
    for (qsizetype i = 0; i < setting.size(); ++i) {
        const QChar c = setting[i];
        switch (mode) {
        case Plain:
            if (c == u' ' || c == u'\t' || c == u'\n') {
                if (inWord) words << word;
                word.clear();
                inWord = false;
            } else if (c == u'\'') {
                mode = Single;
                inWord = true;
            } else if (c == u'"') {
                mode = Double;
                inWord = true;
            } else if (c == u'\\') {
                inWord = true;
                if (i + 1 < setting.size()) word += setting[++i];
            } else {
                word += c;
                inWord = true;
            }
            break;
        case Single:
            if (c == u'\'') mode = Plain;
            else word += c;
            break;
        case Double:
            if (c == u'"') {
                mode = Plain;
            } else if (c == u'\\' && i + 1 < setting.size() &&
                       QStringView(u"\"\\$`").contains(setting[i + 1])) {
                word += setting[++i];
            } else {
                word += c;
            }
            break;
        }
    }
    if (mode != Plain) return std::nullopt;
    if (inWord) words << word;
    return words;
}

bool startProgram(const QStringList& words, const QString& filePath) {
    if (words.isEmpty() || words.first().isEmpty()) return false;
    QStringList arguments = words.mid(1);
    arguments << filePath;
    // No shell: whatever the file's name holds, it stays one argument.
    return QProcess::startDetached(words.first(), arguments);
}

bool LaunchWordProcessor(const QString& command, const QString& filePath) {
    const std::optional<QStringList> words = splitCommandWords(command);
    if (words && startProgram(*words, filePath)) return true;
    return LaunchFromAccessories(filePath);
}

bool LaunchFromAccessories(const QString& filePath) {
    // The paragraph file's extension is the teacher's word for what it is
    // ("DOC": a document), so the program the desktop names for that type
    // opens it, though the file holds plain text.
    if (const std::optional<QStringList> command = desktopCommandFor(filePath))
        if (QProcess::startDetached(command->first(), command->mid(1))) return true;
    // Otherwise the desktop's opener, which goes by the file's content. It is
    // started without waiting (it runs as long as the program it opens), so
    // its own "nothing can open this" would come too late: a type without a
    // program is found out first.
    if (!desktopHasOpenerFor(filePath)) return false;
    return startProgram({QStringLiteral("xdg-open")}, filePath);
}

namespace {

// A desktop that tells nothing about other programs: only whether this
// program is the active one.
class ActivationOnlyDesktop : public DesktopWindows {
public:
    WindowRef foreground() override {
        return QGuiApplication::applicationState() == Qt::ApplicationActive ? 1 : 0;
    }
    std::optional<bool> exists(WindowRef) override { return std::nullopt; }
    bool requestClose(WindowRef) override { return false; }
    bool key(int, bool) override { return false; }
    bool knowsWindows() const override { return false; }
};

std::unique_ptr<DesktopWindows>& installed() {
    static std::unique_ptr<DesktopWindows> desktop;
    return desktop;
}

}  // namespace

DesktopWindows& desktopWindows() {
    std::unique_ptr<DesktopWindows>& desktop = installed();
    if (!desktop) {
        if (QGuiApplication::platformName() == QLatin1String("xcb")) desktop = openX11Desktop();
        if (!desktop) desktop = std::make_unique<ActivationOnlyDesktop>();
    }
    return *desktop;
}

void setDesktopWindows(std::unique_ptr<DesktopWindows> windows) { installed() = std::move(windows); }

WindowRef foregroundWindow() { return desktopWindows().foreground(); }

void WaitForOtherForeground(WindowRef before) {
    if (!desktopWindows().knowsWindows()) {
        // Losing the activation is an event: the wait wakes for it.
        waitWhile([] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
        return;
    }
    // Another program coming forward sends this one no event, so the wait
    // looks again at short intervals instead of sleeping until the next event.
    while (foregroundWindow() == before) {
        if (pauseEvents(50) == WaitEnd::Terminating) return;
    }
}

bool SendMenuKeys(const std::string& sequence) {
    if (sequence.empty()) return false;
    DesktopWindows& desktop = desktopWindows();
    const int first = static_cast<unsigned char>(sequence[0]);
    if (!desktop.key(VirtualKeyAlt, true)) return false;
    bool ok = desktop.key(first, true);
    desktop.key(VirtualKeyAlt, false);
    if (ok) desktop.key(first, false);
    for (size_t i = 1; ok && i < sequence.size(); ++i) {
        const int code = static_cast<unsigned char>(sequence[i]);
        ok = desktop.key(code, true) && desktop.key(code, false);
    }
    desktop.flush();
    return ok;
}

}  // namespace vx
