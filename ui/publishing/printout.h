#pragma once
// The printed paragraph: a header with the student's name and the date, the
// lesson title in bold, a rule, then the draft's lines double-spaced and
// centred as one block. Everything is laid out in printer pixels. The printer
// itself is reached through the printing plugin (ui/publishing/print_output.h).
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QPaintDevice;
class QPrinter;

namespace vx {

struct Session;

struct PrintContent {
    QString name;      // the student's name
    QString dateTime;  // see printDateTime()
    QString title;     // the lesson title
    QStringList lines; // the draft's display lines, in order
    QFont font;        // the draft's font
};

struct PrintItem {
    enum Kind { Header, Date, Title, Rule, Line };
    Kind kind;
    int page;  // from 0
    int x;     // top-left corner of a text; the start of the rule
    int y;
    int x2;    // end of the rule
    QString text;
};

// Text sizes in the printing font, in device pixels.
struct PrintMetrics {
    std::function<int(const QString&)> ownWidth;   // the draft font's own style
    std::function<int(const QString&)> boldWidth;  // bold
    int ownHeight = 0;      // of "A" in the font's own style
    int regularHeight = 0;  // of "A" and of every line in regular style
};

// The positions of every text and the rule on a page of the given printable
// size. Pure arithmetic, so the page breaks can be checked pixel by pixel.
std::vector<PrintItem> layoutPrintout(const PrintContent& content, const PrintMetrics& metrics, int pageWidth,
                                      int pageHeight);

// Metrics of `font` on `device`.
PrintMetrics printMetrics(const QFont& font, QPaintDevice* device);

// "Short date long time", the time left out at exactly midnight.
QString printDateTime(const QDateTime& when);

// What the session's draft box shows now, with the student's name, the game
// window's caption and the current time.
PrintContent currentPrintContent(const Session& session);

// Tests watch each print job begin (to give every copy a file of its own).
using PrintJobObserver = std::function<void(int copy, QPrinter& printer)>;
void setPrintJobObserver(PrintJobObserver observer);
const PrintJobObserver& printJobObserver();

}  // namespace vx
