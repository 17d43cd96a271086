/*
 * Drives the help viewer through its free functions: it opens a file at a topic or context, reads
 * back the anchor, title and scroll position, and closes it. There is one viewer window at a time,
 * reused by later requests until closeHelp, so the fixture closes it after each test. The last
 * test checks the placement arithmetic alone, without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBrowser>

#include "core/text.h"
#include "platform/help_viewer.h"
#include "ui/records/support.h"

namespace {

// The filler pushes each anchor well below the one before it, so reaching it needs scrolling, and
// the tail lets the last one scroll up too. The bytes 0x93 and 0x94 are curly quotes in
// Windows-1252, not valid UTF-8 by themselves.
const QByteArray LongHelp = [] {
    QByteArray html = "<html><head><title>Test Help \x93quoted\x94</title></head><body><a name=\"contents\"></a><h1>Top</h1>";
    for (int i = 0; i < 200; ++i) html += "<p>filler line</p>";
    html += "<a name=\"Record\"></a><h2>Records</h2><p>Where records go.</p>";
    for (int i = 0; i < 200; ++i) html += "<p>more filler</p>";
    html += "<a name=\"context-2\"></a><h2>Literal</h2>";
    for (int i = 0; i < 200; ++i) html += "<p>tail</p>";
    return html + "</body></html>";
}();

class HelpViewer : public ::testing::Test {
protected:
    void TearDown() override { vx::closeHelp(); }
    vxtest::TestDirs dirs;
};

TEST_F(HelpViewer, OpensAtTopicAndContextAndClosesFromCode) {
    const QString file = dirs.writeProgramFile("Davaruro.hlp", LongHelp);
    ASSERT_TRUE(vx::showHelpTopic(file, "Record", vx::toQt));
    ASSERT_NE(vx::helpWindow(), nullptr);
    EXPECT_TRUE(vx::helpWindow()->isVisible());
    // The title went through the single-byte conversion it was given.
    EXPECT_EQ(vx::helpWindow()->windowTitle(), QString::fromUtf8("Test Help \u201Cquoted\u201D"));
    EXPECT_EQ(vx::helpAnchor(), "Record");
    QTextBrowser* browser = vx::helpBrowser();
    // Scrolling may come only after the window is shown, so the position is waited for.
    ASSERT_TRUE(vxtest::waitUntil([&] { return browser->verticalScrollBar()->value() > 0; }));
    const int atRecord = browser->verticalScrollBar()->value();

    // A second request reuses the window and moves further down.
    QWidget* first = vx::helpWindow();
    // A context number is looked up as an anchor: 2 becomes "context-2".
    ASSERT_TRUE(vx::showHelpContext(file, 2, vx::toQt));
    EXPECT_EQ(vx::helpWindow(), first);
    EXPECT_EQ(vx::helpAnchor(), "context-2");
    EXPECT_TRUE(vxtest::waitUntil([&] { return browser->verticalScrollBar()->value() > atRecord; }));

    vx::closeHelp();
    EXPECT_EQ(vx::helpWindow(), nullptr);
    vx::closeHelp();  // nothing open: nothing happens
}

// The reader put the help aside; Help (or F1) brings it back to be read.
TEST_F(HelpViewer, AMinimisedViewerComesBackOnTheNextRequest) {
    const QString file = dirs.writeProgramFile("Davaruro.hlp", LongHelp);
    ASSERT_TRUE(vx::showHelpTopic(file, "Record", vx::toQt));
    QWidget* viewer = vx::helpWindow();
    viewer->showMinimized();
    ASSERT_TRUE(viewer->isMinimized());
    ASSERT_TRUE(vx::showHelpContext(file, 2, vx::toQt));
    EXPECT_EQ(vx::helpWindow(), viewer);
    EXPECT_FALSE(viewer->isMinimized());
    EXPECT_TRUE(viewer->isVisible());
}

TEST_F(HelpViewer, BundledHelpHasTheAnchorsTheProgramAsksFor) {
    const QByteArray html = vxtest::readFile(vxtest::sourceDir() + "course/Davaruro.hlp");
    for (const char* anchor : {"Record", "context-1", "context-2", "context-3"})
        EXPECT_TRUE(html.contains(QByteArray("name=\"") + anchor + "\"")) << anchor;
}

TEST_F(HelpViewer, MissingFileIsToldAndOpensNothing) {
    // Must exist before the request, so that the message is recorded and answered.
    vxtest::MessageAnswerer messages;
    EXPECT_FALSE(vx::showHelpTopic(dirs.programDir() + "nothing.hlp", "Record", vx::toQt));
    EXPECT_EQ(vx::helpWindow(), nullptr);
    ASSERT_EQ(messages.seen().size(), 1u);
    EXPECT_TRUE(messages.seen()[0].text.contains("nothing.hlp"));
}

TEST(HelpPlacement, BesideTheWindowThatAsksAsFarAsTheScreenAllows) {
    const QRect screen(0, 0, 1024, 768);
    const QSize size(460, 520);
    struct Case {
        const char* name;
        QRect owner;
        QRect placed;
    } cases[] = {
        {"room on the right", {100, 200, 414, 232}, {514, 200, 460, 520}},
        {"room on the left", {560, 100, 414, 232}, {100, 100, 460, 520}},
        {"narrower room: as wide as it is", {305, 268, 414, 232}, {719, 248, 305, 520}},
        {"too little room: the narrowest, against the edge", {150, 268, 700, 232}, {724, 248, 300, 520}},
        {"low on the screen: kept on it", {100, 600, 414, 100}, {514, 248, 460, 520}},
    };
    // 300 is the narrowest width allowed. In the first case the owner ends at 100 + 414 = 514,
    // leaving 510 for 460. In the third both sides have 305, so the width shrinks to that; 268 +
    // 520 passes the bottom, so the top moves up to 768 - 520 = 248. In the fourth neither 174 nor
    // 150 is enough, so it takes 300 at 1024 - 300 = 724 and overlaps the owner.
    for (const Case& c : cases) EXPECT_EQ(vx::helpPlacement(screen, c.owner, size, 300), c.placed) << c.name;
}

}  // namespace
