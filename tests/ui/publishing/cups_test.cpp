// Printing through a real print system: a CUPS server of the test's own, on
// a socket in a temporary folder, with no queue or with one raw queue. The
// print system's client library reads CUPS_SERVER once per process, and ctest
// runs every case as a process of its own.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include "core/text.h"
#include "pubtest.h"
#include "support/session.h"
#include "support/testdirs.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/publishing/publishing_menu.h"

namespace {

using pubtest::MessageAnswerer;

// One name serves both sides: addQueue creates the queue under it and the queue test's dialog
// runner selects it, so the two cannot drift apart.
const char* const Queue = "vexumtest";

// Each case gets its own server, then a signed-in student with the game window and publishing menu
// open. Where CUPS is absent or cannot start, SetUp skips the case instead of failing it.
class PrintSystem : public ::testing::Test {
protected:
    void SetUp() override {
        // Given a path list, findExecutable searches only that list and not PATH, which for
        // ordinary users often lacks the sbin folders.
        const QStringList sbin{"/usr/sbin", "/sbin", "/usr/bin"};
        cupsd_ = QStandardPaths::findExecutable("cupsd", sbin);
        lpadmin_ = QStandardPaths::findExecutable("lpadmin", sbin);
        if (cupsd_.isEmpty() || lpadmin_.isEmpty()) GTEST_SKIP() << "CUPS (cups-daemon, cups-client) is not installed";
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path();
        // These must exist before the first write(), which opens files under conf but makes no
        // folders.
        for (const char* d : {"conf", "spool", "tmp", "cache", "state", "log"}) QDir().mkpath(root_ + "/" + d);
        // The server runs its jobs as "lp", which must reach its folders.
        QFile::setPermissions(root_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup |
                                         QFile::ExeOther | QFile::ReadOther | QFile::ReadGroup);
        socket_ = root_ + "/cups.sock";
        // PreserveJobFiles keeps a job's data in the spool after it has printed; the queue test
        // reads it there.
        write("conf/cupsd.conf", "Listen " + socket_ + "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                 "PreserveJobFiles Yes\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        write("conf/cups-files.conf", "ServerRoot " + root_ + "/conf\nRequestRoot " + root_ + "/spool\nTempDir " +
                                          root_ + "/tmp\nCacheDir " + root_ + "/cache\nStateDir " + root_ +
                                          "/state\nErrorLog " + root_ + "/log/error_log\nAccessLog " + root_ +
                                          "/log/access_log\nPageLog " + root_ +
                                          "/log/page_log\nFileDevice Yes\nUser lp\nGroup lp\nSystemGroup root\n");
        // Merged output lets the readAll() below pick up what the server says on stderr as well.
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // With -f the server stays in the foreground, so server_ is the server itself and its
        // state() and terminate() mean what they say.
        server_.start(cupsd_, {"-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"});
        // Waiting for either outcome means a server that exits at once ends the wait early instead
        // of using up the whole timeout.
        const bool up = vxtest::waitUntil([&] { return QFile::exists(socket_) || server_.state() == QProcess::NotRunning; });
        if (!up || !QFile::exists(socket_)) {
            const QString why = QString::fromLocal8Bit(server_.readAll()) + log("error_log");
            GTEST_SKIP() << "cupsd cannot run here: " << why.toStdString();
        }
        // Set once the server listens and before any window exists, so no printing code can reach
        // the client library first.
        qputenv("CUPS_SERVER", socket_.toLocal8Bit());

        vxtest::session().settings.WordProcessorExtension = "DOC";
        game_ = new TGameF(vxtest::session());
        game_->resize(800, 600);
        game_->show();
        menu_ = vx::openPublishingMenu(vxtest::session(), 632);
        ASSERT_NE(menu_, nullptr);
    }
    // GoogleTest calls this after a skipped SetUp too, so game_ may still be null and the server
    // may never have started; both are handled.
    void TearDown() override {
        vx::setSaveDialogRunner(nullptr);
        vx::setPrintDialogRunner(nullptr);
        delete game_.data();
        vxtest::resetSession();
        qunsetenv("CUPS_SERVER");
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10000)) server_.kill();
        }
    }
    void write(const QString& name, const QString& text) {
        QFile f(root_ + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    // A log that does not exist yet reads as empty, so callers can poll it.
    QString log(const QString& name) const {
        QFile f(root_ + "/log/" + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // A raw queue: the job's data is kept in the spool as the program sent it.
    void addQueue() {
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        // The position of -E matters: after -p it enables the queue and lets it accept jobs, while
        // before it would ask for encryption.
        admin.start(lpadmin_, {"-h", socket_, "-p", Queue, "-E", "-v", "file:///dev/null"});
        ASSERT_TRUE(admin.waitForFinished(30000));
        ASSERT_EQ(admin.exitCode(), 0) << admin.readAll().toStdString();
        admin.start(lpadmin_, {"-h", socket_, "-d", Queue});
        ASSERT_TRUE(admin.waitForFinished(30000));
    }

    QTemporaryDir dir_{QDir::tempPath() + "/vxcups-XXXXXX"};  // short: a socket path has a small limit
    QString root_, socket_, cupsd_, lpadmin_;
    // Declared after dir_ and so destroyed before it: the process is gone when its folders are
    // removed.
    QProcess server_;
    vxtest::SignedInStudent signedIn_{pubtest::johnSmith()};
    vxtest::TestDirs& dirs_ = signedIn_.dirs;
    QPointer<TGameF> game_;
    PublishingMenuWindow* menu_ = nullptr;
};

TEST_F(PrintSystem, WithoutAQueueTheStudentIsToldAndSavesAPdf) {
    // Static, so the runner's lambda can use it without a capture.
    static QString pdf;
    pdf = dirs_.recordDir() + "printout.pdf";
    vx::setSaveDialogRunner([](QWidget*, const QString&, const QString&) { return pdf; });
    vx::setPrintDialogRunner([](QPrintDialog&) {
        ADD_FAILURE() << "the print dialog was shown with no printer";
        return 0;
    });
    // Must exist before the click, since the message is shown and answered while click() runs.
    MessageAnswerer answers({QMessageBox::Ok});
    menu_->PrintB->click();
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text,
              "No printer is set up on this computer. You can save the printout as a PDF file instead.");
    EXPECT_TRUE(vxtest::readFile(pdf).startsWith("%PDF"));
}

TEST_F(PrintSystem, WithAQueueTheJobGoesToItUnderTheParagraphsName) {
    addQueue();
    vx::setPrintDialogRunner([](QPrintDialog& dialog) {
        dialog.printer()->setPrinterName(Queue);
        return 1;
    });
    MessageAnswerer answers({});
    menu_->PrintB->click();
    EXPECT_TRUE(answers.seen().empty());
    // The server notes each finished job with its name.
    EXPECT_TRUE(vxtest::waitUntil([&] { return log("page_log").contains("SMITH, JOHN_5A"); }, 30000))
        << log("page_log").toStdString() << log("error_log").toStdString();
    // CUPS names spooled documents with a leading d and job control files with a leading c, so one
    // job with one document leaves exactly one match.
    const QStringList data = QDir(root_ + "/spool").entryList({"d*"}, QDir::Files);
    ASSERT_EQ(data.size(), 1) << data.join(' ').toStdString();
    EXPECT_TRUE(vxtest::readFile(root_ + "/spool/" + data.first()).startsWith("%PDF"));
}

}  // namespace
