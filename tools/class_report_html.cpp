// The class report as one HTML file: CSS and inline SVG only, so it opens
// from a memory stick or a mail on any phone or desktop, fetches nothing and
// runs nothing. It is also well-formed XML, which lets the tests read it.
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/text.h"
#include "tools/class_report.h"

namespace vx::report {

namespace {

// Units of the chart's view box; the browser scales it to the page's width.
constexpr double ChartWidth = 600;
constexpr double ChartBarHeight = 60;

// A single-byte text of the records or the course as escaped UTF-8. Control
// bytes inside a name would break the page (and are not text): they show as
// "?".
std::string esc(const std::string& bytes) {
    const QByteArray utf8 = toQt(bytes).toUtf8();
    std::string out;
    out.reserve(size_t(utf8.size()) + 8);
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) out += '?';
            else out += c;
        }
    }
    return out;
}

// Hundredths of a unit, without the locale and the cost of printf.
std::string num(double v) {
    const long long h = std::llround(v * 100);
    std::string s = std::to_string(h / 100);
    if (h < 0 && h > -100) s = "-" + s;
    const int frac = int(std::llabs(h % 100));
    if (frac) s += (frac < 10 ? ".0" : ".") + std::to_string(frac % 10 ? frac : frac / 10);
    return s;
}

const char* Style = R"(
body { font-family: "Liberation Sans", Arial, Helvetica, sans-serif; color: #1a1a1a; margin: 0 auto;
       max-width: 60em; padding: 0.5em 1em; line-height: 1.35; }
h1 { font-size: 1.4em; margin: 0.3em 0; }
h2 { font-size: 1.25em; margin: 1.2em 0 0.2em; border-bottom: 2px solid #1f4e8c; }
.source { color: #555; font-size: 0.9em; margin: 0; }
.summary { margin: 0.3em 0; font-weight: bold; }
svg { display: block; width: 100%; height: auto; }
.chart { max-width: 36em; margin: 0.3em 0 0.8em; }
.chart text { font-size: 11px; fill: #333; }
.chart .count { fill: #4a7fc1; }
.student { padding: 0.35em 0; border-bottom: 1px solid #ddd; break-inside: avoid; page-break-inside: avoid; }
.line { display: flex; flex-wrap: wrap; gap: 0 1em; align-items: baseline; }
.name { font-weight: bold; min-width: 12em; }
.away { color: #c0392b; font-weight: bold; }
.finished { color: #1e7b34; font-weight: bold; }
.comment { margin: 0.2em 0 0; padding: 0.1em 0.5em; background: #fff6d5; border-left: 4px solid #e0b000; }
.bar { height: 1.6em; overflow: hidden; }
.bar text { font-size: 0.7em; fill: #222; }
.bar .section { fill: #eef1f5; stroke: #b8c2d0; stroke-width: 1; }
.bar .fill { fill: #8fbf8f; }
.bar .fill.done { fill: #3f9a4d; }
.empty { color: #555; }
@media (max-width: 40em) {
  .chart text { font-size: 16px; }
  .name { min-width: 0; }
}
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  .class { break-before: page; page-break-before: always; }
  .class:first-of-type { break-before: auto; page-break-before: auto; }
}
)";

// A label of several words under a narrow column goes on two lines, split
// at the blank nearest its middle; an SVG text cannot wrap by itself.
std::pair<std::string, std::string> twoLines(const std::string& label) {
    size_t best = std::string::npos;
    for (size_t i = label.find(' '); i != std::string::npos; i = label.find(' ', i + 1)) {
        const auto off = [&](size_t k) { return k > label.size() / 2 ? k - label.size() / 2 : label.size() / 2 - k; };
        if (best == std::string::npos || off(i) < off(best)) best = i;
    }
    if (label.size() <= 8 || best == std::string::npos) return {label, {}};
    return {label.substr(0, best), label.substr(best + 1)};
}

void chart(std::string& h, const ClassReport& report, const ClassPage& page) {
    std::vector<std::pair<std::string, int>> columns;
    columns.emplace_back("Not started", page.notStarted);
    for (size_t i = 0; i < report.course.sections.size(); ++i)
        columns.emplace_back(report.course.sections[i], page.atSection[i]);
    columns.emplace_back("Finished", page.finished);
    int most = 1;
    for (const auto& c : columns) most = std::max(most, c.second);
    const double w = ChartWidth / double(columns.size());
    const double height = ChartBarHeight + 44;
    h += "<svg class=\"chart\" viewBox=\"0 0 " + num(ChartWidth) + " " + num(height) +
         "\" role=\"img\" aria-label=\"students at each section\">\n";
    for (size_t i = 0; i < columns.size(); ++i) {
        const double x = w * double(i);
        const double bh = ChartBarHeight * columns[i].second / most;
        const double top = 14 + ChartBarHeight - bh;
        h += "<g class=\"column\" data-count=\"" + std::to_string(columns[i].second) + "\">";
        h += "<rect class=\"count\" x=\"" + num(x + 4) + "\" y=\"" + num(top) + "\" width=\"" + num(w - 8) +
             "\" height=\"" + num(bh) + "\"/>";
        h += "<text x=\"" + num(x + w / 2) + "\" y=\"" + num(top - 3) + "\" text-anchor=\"middle\">" +
             std::to_string(columns[i].second) + "</text>";
        // Each label is clipped to its own column.
        h += "<svg x=\"" + num(x) + "\" y=\"" + num(14 + ChartBarHeight) + "\" width=\"" + num(w) +
             "\" height=\"34\"><text class=\"label\" x=\"" + num(w / 2) + "\" y=\"13\" text-anchor=\"middle\">";
        const auto [upper, lower] = twoLines(columns[i].first);
        if (lower.empty()) {
            h += esc(upper);
        } else {
            h += "<tspan x=\"" + num(w / 2) + "\">" + esc(upper) + "</tspan><tspan x=\"" + num(w / 2) +
                 "\" dy=\"1.1em\">" + esc(lower) + "</tspan>";
        }
        h += "</text></svg>";
        h += "</g>\n";
    }
    h += "</svg>\n";
}

// The parts of a bar that are the same for every student: the sections'
// frames below the fill and their names above it.
struct BarParts {
    std::string frames, names;
};

// Bars are laid out in percentages of the page's width with text of a fixed
// size, so a phone shows them as tall and as readable as a desktop does.
std::string percent(double share) { return num(share * 100) + "%"; }

BarParts barParts(const ClassReport& report) {
    BarParts b;
    const size_t n = report.course.sections.size();
    const double w = 1.0 / double(n);
    for (size_t i = 0; i < n; ++i) {
        b.frames += "<rect class=\"section\" x=\"" + percent(w * double(i)) + "\" y=\"1\" width=\"" + percent(w) +
                    "\" height=\"92%\"/>";
        b.names += "<svg x=\"" + percent(w * double(i)) + "\" width=\"" + percent(w) +
                   "\" height=\"100%\"><text class=\"section-name\" x=\"4\" y=\"50%\" dy=\"0.35em\">" +
                   esc(report.course.sections[i]) + "</text></svg>";
    }
    return b;
}

void bar(std::string& h, const ClassReport& report, const BarParts& parts, const StudentLine& s) {
    h += "<svg class=\"bar\" width=\"100%\" role=\"img\" aria-label=\"" + esc(stageText(report, s)) + "\">";
    h += parts.frames;
    if (s.stage == Stage::InSection || s.stage == Stage::Finished)
        h += std::string("<rect class=\"fill") + (s.stage == Stage::Finished ? " done" : "") +
             "\" x=\"0\" y=\"14%\" width=\"" + percent(s.fill) + "\" height=\"72%\"/>";
    h += parts.names;
    h += "</svg>\n";
}

void student(std::string& h, const ClassReport& report, const BarParts& parts, const StudentLine& s) {
    h += "<div class=\"student\" data-slot=\"" + std::to_string(s.slot) + "\" data-stage=\"";
    h += s.stage == Stage::NotStarted   ? "not-started"
         : s.stage == Stage::Finished   ? "finished"
         : s.stage == Stage::InSection  ? "section"
                                        : "other-course";
    h += "\">\n<div class=\"line\"><span class=\"name\">" + (s.name.empty() ? std::string("(no name)") : esc(s.name)) +
         "</span><span class=\"seen\">" + esc(lastSeenText(s)) + "</span>";
    const std::string away = awayText(s);
    if (!away.empty()) h += "<span class=\"away\">" + esc(away) + "</span>";
    h += "<span class=\"rounds\">" + roundsText(s) + "</span>";
    if (s.stage == Stage::Finished)
        h += "<span class=\"finished\">&#10003; paragraph finished</span>";
    else
        h += "<span class=\"stage\">" + esc(stageText(report, s)) + "</span>";
    h += "</div>\n";
    bar(h, report, parts, s);
    if (!s.comment.empty()) h += "<p class=\"comment\">Comment waiting: " + esc(s.comment) + "</p>\n";
    h += "</div>\n";
}

}  // namespace

std::string reportHtml(const ClassReport& report) {
    std::string h;
    size_t students = 0;
    for (const ClassPage& p : report.classes) students += p.students.size();
    h.reserve(8192 + report.classes.size() * 2048 + students * 3072);
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n<title>Class report of " +
         esc(report.recordName) + "</title>\n<style>" + Style + "</style>\n</head>\n<body>\n";
    h += "<h1>Class report</h1>\n<p class=\"source\">" + esc(report.recordName) + " &#183; course " +
         esc(courseText(report.course)) + " &#183; made on " + dateText(report.today) + "</p>\n";
    const BarParts parts = barParts(report);
    if (report.classes.empty()) h += "<p class=\"empty\">The record file holds no students yet.</p>\n";
    for (const ClassPage& page : report.classes) {
        h += "<section class=\"class\" data-class=\"" + esc(page.classCode) + "\">\n<h2>Class " +
             esc(page.classCode) + "</h2>\n<p class=\"summary\">" + esc(summaryText(page)) + "</p>\n";
        chart(h, report, page);
        for (const StudentLine& s : page.students) student(h, report, parts, s);
        h += "</section>\n";
    }
    h += "</body>\n</html>\n";
    return h;
}

}  // namespace vx::report
