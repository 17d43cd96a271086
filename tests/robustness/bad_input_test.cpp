// Hostile values in every outside input the program reads: course files,
// settings files, student names and class codes that become file names,
// imported text, and what a school share can present in place of the
// program's own files (a full disk, named pipes, planted links, folder names
// outside ASCII, over-long paths). Each is read with its message or a sound
// result; none crashes, hangs, or writes where it should not.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/coded_format.h"
#include "core/course_file.h"
#include "core/error.h"
#include "core/hold_file.h"
#include "core/ini_file.h"
#include "core/paragraph_file.h"
#include "core/record_file.h"
#include "core/rtf_reader.h"
#include "core/settings.h"
#include "core/text_split.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/signed_in.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "system/system_storage.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/lesson/resume.h"
#include "ui/publishing/import_window.h"
#include "ui/records/new_student_dialog.h"
#include "ui/records/record_location_dialog.h"

namespace {

// A read that waits on a named pipe never returns: the watchdog ends the
// test with the case's name instead of leaving it to the suite's time limit.
class Watchdog {
public:
    // The text is formatted here, before the alarm is set, because the handler may only make calls
    // that are allowed inside a signal. A handler without captures also has no other way to learn
    // the case's name than the static buffer. A process has one alarm and one buffer, so two
    // watchdogs must not be alive at the same time.
    explicit Watchdog(const char* what) {
        std::snprintf(message(), 200, "hung: %s\n", what);
        std::signal(SIGALRM, [](int) {
            // write and _exit may be called from a signal handler, unlike printf or exit. _exit
            // runs no destructors and ends the whole test process with status 3, so the tests
            // after a hung one do not run.
            const ssize_t ignored = ::write(2, message(), std::strlen(message()));
            (void)ignored;
            _exit(3);
        });
        ::alarm(20);
    }
    // Cancels the pending alarm. Without this the alarm of a case that has already passed would
    // end whatever test is running 20 seconds after it was set.
    ~Watchdog() { ::alarm(0); }

private:
    static char* message() {
        static char text[200];
        return text;
    }
};

// Qt paths become the bytes the file system uses, so that mkfifo, mount and the std::string
// interfaces name the same file as QFile does, also for folders outside ASCII.
std::string bytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

// A failed ASSERT returns only from this helper. The test is marked as failed, but the caller goes
// on to its next line.
void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(bytes(path).c_str(), 0666), 0) << std::strerror(errno); }

// A linear congruential generator, so the same seed gives the same bytes on each run and a failure
// can be repeated. The byte comes from bits 16 to 23 because the low bits of such a generator
// repeat after short periods. Seed 1 first becomes 1103527590; shifted by 16 that is 16838, and
// its low byte is 0xC6. The unsigned arithmetic wraps without undefined behaviour.
std::string junk(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        s[i] = char(seed >> 16);
    }
    return s;
}

// Each case goes to disk as a course file, is opened through TFileU and is then walked to its end.
// The case passes when the number of error reports is as expected and the cursor runs empty within
// the line limit.
TEST(BadInput, CourseFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool reported;      // goes to the file error report
        // An upper limit, not an exact count. For 30000 carriage returns it is 30001: one line for
        // each of them and one for what may follow the last.
        int maxLines;       // the walk ends within this many lines
    };
    // The length is passed explicitly because the bytes contain a zero, where a plain C string
    // would stop. Read with the low byte first, 70 11 01 00 is 0x00011170, which is 70000. The
    // cut-short case below claims a length of 5 in the same way and then supplies a single byte.
    std::string coded = std::string(vx::CodedSignature) + std::string("\x70\x11\x01\x00", 4);  // 70000
    const Case cases[] = {
        {"binary junk", junk(5000, 1), false, 5001},
        {"65536 bytes", std::string(65536, 'a'), false, 1},
        {"a 64 KB line", std::string(65000, 'x') + "\r\n", false, 2},
        {"no line ends", "one long line without any end", false, 1},
        {"quotes without ends", "first\r\n\"open\r\n\"\r\n\"a\"b\"\r\n", false, 5},
        {"only line ends", std::string(30000, '\r'), false, 30001},
        {"coded length too large", coded, true, 0},
        {"coded, table cut short", std::string(vx::CodedSignature) + std::string("\x05\0\0\0\x03", 5), true, 0},
        {"zero bytes: each ends an empty line", std::string(1000, '\0'), false, 1000},
    };
    vxtest::TestDirs dirs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        const QString path = dirs.writeProgramFile("course.scr", QByteArray(c.bytes.data(), qsizetype(c.bytes.size())));
        // The callback only counts. The count is checked before the first NextLine, so a bad file
        // has to be reported by the constructor itself.
        TFileU f(vx::systemStorage(), path.toStdString(), [&](const std::string&, int) { ++reports; });
        EXPECT_EQ(reports, c.reported ? 1 : 0);
        int lines = f.CursorEmpty() ? 0 : 1;
        // The limit in the condition keeps a cursor that never empties from looping for ever. With
        // maxLines 1, a second line raises the count to 2, the loop ends, and the check below
        // fails instead of the test hanging. A reported file starts with an empty cursor and a
        // count of 0, so it never enters the loop.
        while (!f.CursorEmpty() && lines <= c.maxLines) {
            f.NextLine();
            if (!f.CursorEmpty()) ++lines;
        }
        EXPECT_LE(lines, c.maxLines);
        EXPECT_TRUE(f.CursorEmpty());
    }
}

TEST(BadInput, SettingsFiles) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"binary junk", QByteArray::fromStdString(junk(4000, 7))},
        {"huge values", "[External Programs]\r\nWord Processor=" + QByteArray(200000, 'w') +
                            "\r\n[Multimedia]\r\nSound=" + QByteArray(5000, '9') + "\r\n"},
        {"missing sections", "Sound=0\r\nGraphics=0\r\n"},
        {"sections without ends", "[Multimedia\r\nSound=0\r\n[\r\n]\r\n=\r\n"},
        {"numbers out of range", "[Multimedia]\r\nSound=0x\r\nGraphics=99999999999999999999\r\n"},
    };
    // The directories are made anew for each case, so no case can read a Game.ini left by the one
    // before it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TestDirs dirs;
        dirs.writeProgramFile("Game.ini", c.bytes);
        const vx::Settings settings = vx::loadSettings(vx::systemStorage(), dirs.programDir().toStdString());
        // This matters most for the case with a Word Processor value of 200000 characters, which
        // has to come back no longer than the limit of the ini reader.
        EXPECT_LE(settings.WordProcessor.size(), vx::IniFile::MaxStringLength);
        EXPECT_TRUE(settings.QuitOnTitleClose);
        // An existing file is the teacher's: it is read, never rewritten.
        EXPECT_EQ(vxtest::readFile(dirs.programDir() + "Game.ini"), c.bytes);
    }
}

// Each of the 14 strings is tried as the name with each of the 14 as the class code, 196 pairs in
// all, so that trouble arising only from joining the two is also found. The paths are only
// computed; no file is created.
TEST(BadInput, NamesAndClassCodesNeverLeaveTheRecordDirectory) {
    const char* hostile[] = {"../../etc/passwd", "..", ".", "/", "\\..\\..\\WINDOWS", "C:\\x", "a/b", "\"quoted\"",
                             "name:stream", "*?<>|", "tab\there", "new\nline", "...", ""};
    vxtest::TestDirs dirs;
    const QString recordDir = QDir(dirs.recordDir()).canonicalPath();
    const std::string recordFile = dirs.recordDir().toStdString() + "Paragraph.TLN";
    for (const char* name : hostile) {
        for (const char* classCode : hostile) {
            SCOPED_TRACE(std::string(name) + " | " + classCode);
            const std::string paths[] = {
                vx::holdFilePath(recordFile, name, classCode),
                vx::paragraphFilePath(recordFile, name, classCode, "DOC"),
            };
            for (const std::string& p : paths) {
                const QFileInfo info(QString::fromLocal8Bit(p.c_str()));
                // canonicalPath resolves links and "..", and gives an empty string for a directory
                // that does not exist. A path into a subfolder made up from the name therefore
                // fails here just as one that climbs out of the record directory does.
                EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), recordDir) << p;
                EXPECT_FALSE(info.fileName().isEmpty());
                EXPECT_NE(info.fileName(), "..");
            }
        }
    }
}

// The sentence splitter is given very large or unusual text directly, without a window. A refusal
// must show as ok being false; accepted text must yield only sentences within the length limit.
// The short-sentence case has 16384 lines of 64 characters, exactly one megabyte.
TEST(BadInput, ImportedText) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool ok;
    };
    const Case cases[] = {
        {"control bytes", {junk(3000, 3)}, false},
        {"one megabyte of words", {std::string(1 << 20, 'a')}, false},
        {"only full stops", {std::string(1 << 20, '.')}, true},
        {"a megabyte of short sentences", std::vector<std::string>(1 << 14, std::string(60, 'b') + ". c."), true},
        {"many empty lines", std::vector<std::string>(100000, ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const vx::SentenceSplit split = vx::splitSentences(c.lines);
        EXPECT_EQ(split.ok, c.ok);
        if (split.ok) {
            for (const std::string& s : split.sentences) EXPECT_LE(s.size(), vx::MaxSentenceLength);
        }
    }
}

// What a school share can present in place of the program's own files.
// Every case runs against real files of its kind.
TEST(BadInput, HostileShare) {
    struct Case {
        const char* name;
        // Each case is a function of its own, so a failed ASSERT inside it leaves only that case
        // and the loop at the end still runs the others.
        std::function<void(const vxtest::TestDirs&)> run;
    };
    const Case cases[] = {
        {"named pipe as the hold file: refused at once, not waited on",
         [](const vxtest::TestDirs& d) {
             const QString hold = d.recordDir() + "ANN_5A.HLD";
             makeFifo(hold);
             // Opening a pipe for reading normally waits until some writer opens it, and here none
             // ever does. The watchdog is started only once the pipe exists, and its destructor
             // stops it when the case returns.
             Watchdog dog("hold file FIFO");
             try {
                 vx::HoldReader::open(vx::systemStorage(), bytes(hold), bytes(d.recordDir()));
                 ADD_FAILURE() << "read a named pipe as saved work";
             } catch (const vx::VxError& e) {
                 // The text is checked as well as the type, so that an error of another kind, such
                 // as a missing file, does not pass for the refusal of a pipe.
                 EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
             }
         }},
        {"hold file of 20 MB: refused, not read into memory",
         [](const vxtest::TestDirs& d) {
             const QString hold = d.recordDir() + "ANN_5A.HLD";
             QFile f(hold);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // Growing the file by resize sets its length to 20971520 bytes without the test
             // writing that much data.
             ASSERT_TRUE(f.resize(20 << 20));
             f.close();
             try {
                 vx::HoldReader::open(vx::systemStorage(), bytes(hold), bytes(d.recordDir()));
                 ADD_FAILURE() << "read a 20 MB hold file";
             } catch (const vx::VxError& e) {
                 EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
             }
         }},
        {"named pipe as Game.ini: the start says why",
         [](const vxtest::TestDirs& d) {
             makeFifo(d.programDir() + "Game.ini");
             Watchdog dog("Game.ini FIFO");
             vxtest::resetSession();
             try {
                 vx::loadSettings(vx::systemStorage(), bytes(d.programDir()));
                 ADD_FAILURE() << "started on a named pipe as Game.ini";
             } catch (const vx::VxError& e) {
                 EXPECT_NE(std::string(e.what()).find("Game.ini: it is not a regular file"), std::string::npos)
                     << e.what();
             }
         }},
        {"named pipe as Talorin.ini: read as unreadable, never rewritten",
         [](const vxtest::TestDirs& d) {
             const QString ini = d.settingsDir() + "Talorin.ini";
             makeFifo(ini);
             Watchdog dog("Talorin.ini FIFO");
             EXPECT_EQ(vx::ReadRecordLocation(), vx::NoLocationSet);
             // Reading gives NoLocationSet, which on its own could look like a first start with
             // nothing stored. The write must therefore throw rather than put a new settings file
             // where the pipe is.
             EXPECT_THROW(vx::WriteRecordLocation("/somewhere"), vx::VxError);
             EXPECT_FALSE(QFileInfo(ini).isFile());  // still the pipe: nothing was written over it
         }},
        {"named pipe as a course file: the file error report",
         [](const vxtest::TestDirs& d) {
             makeFifo(d.programDir() + "Paragraph.scr");
             Watchdog dog("course file FIFO");
             int reported = 0;
             // Unlike the hold file and the settings, a course file that cannot be read throws
             // nothing here: the constructor calls the report once with a nonzero code and leaves
             // an empty cursor behind.
             TFileU f(vx::systemStorage(), bytes(d.programDir() + "Paragraph.scr"), [&](const std::string&, int code) {
                 ++reported;
                 EXPECT_NE(code, 0);
             });
             EXPECT_EQ(reported, 1);
             EXPECT_TRUE(f.CursorEmpty());
         }},
        {"named pipe chosen for the import: refused at once",
         [](const vxtest::TestDirs& d) {
             const QString pipe = d.recordDir() + "story.txt";
             makeFifo(pipe);
             Watchdog dog("import FIFO");
             vx::openImportWindow(vxtest::session());
             QPointer<TextImportWindow> form = vxtest::screens().ImportForm;
             ASSERT_TRUE(form);
             // The chooser lambda captures nothing, and a static variable can be used without a
             // capture. It is assigned on a line of its own because the initializer of a static
             // runs only once, while a repeated run of the test has a new path.
             static QString chosen;
             chosen = pipe;
             // Stands in for the file dialog, which would otherwise wait for a person. It stays in
             // force until it is set back to nullptr below, so that later tests do not get this
             // path.
             vx::setImportFileChooser([](QWidget*, const QString&, const QString&) { return chosen; });
             try {
                 form->BitBtn1Click();
                 ADD_FAILURE() << "imported a named pipe";
             } catch (const vx::VxError& e) {
                 EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
             }
             // The two readers are also called directly, past the window. They refuse in different
             // ways: IsPlainText throws, while readRtfFile returns a result that tests as false.
             EXPECT_THROW(vx::IsPlainText(vx::systemStorage(), pipe), vx::VxError);
             EXPECT_FALSE(vx::readRtfFile(vx::systemStorage(), pipe));
             vx::setImportFileChooser(nullptr);
             delete form.data();
         }},
        {"named pipe as the record file: the teacher's tool answers at once",
         [](const vxtest::TestDirs& d) {
             const QString records = d.recordDir() + "Paragraph.TLN";
             makeFifo(records);
             for (const QStringList& args : {QStringList{"list", records}, QStringList{"show", records, "0"},
                                             QStringList{"comment", records, "0", "hello"}}) {
                 SCOPED_TRACE(args.first().toStdString());
                 QProcess tool;
                 // The tool runs as a process of its own, so the limit here is the wait for it to
                 // finish and not the watchdog, whose alarm could end only the test process.
                 tool.start(RECORDS_TOOL, args);
                 ASSERT_TRUE(tool.waitForStarted(10000));
                 const bool finished = tool.waitForFinished(15000);
                 // The kill comes before the ASSERT because the ASSERT returns at once, and a tool
                 // still waiting on the pipe would be left running until then.
                 if (!finished) tool.kill(), tool.waitForFinished(5000);
                 ASSERT_TRUE(finished) << "the tool hung on a named pipe";
                 EXPECT_EQ(tool.exitCode(), 1);
                 EXPECT_TRUE(tool.readAllStandardError().contains("it is not a regular file"));
             }
         }},
        {"link planted as the hold file: the save replaces the link",
         [](const vxtest::TestDirs& d) {
             // The target lies outside the record folder and has known contents. Had the save
             // followed the link, those contents would have changed; the checks below also require
             // the hold path itself to be no link any more.
             const QString outside = d.settingsDir() + "victim.txt";
             ASSERT_TRUE(vxtest::writeFile(outside, "not yours"));
             const QString hold = d.recordDir() + "ANN_5A.HLD";
             ASSERT_TRUE(QFile::link(outside, hold));
             vx::HoldData data;
             data.topicFileName = "pet.thm";
             vx::writeHoldFile(vx::systemStorage(), bytes(hold), data);
             EXPECT_EQ(vxtest::readFile(outside), QByteArray("not yours"));
             EXPECT_FALSE(QFileInfo(hold).isSymLink());
             // Only the topic is set, so the file is the topic's line followed by two empty ones.
             EXPECT_EQ(vxtest::readFile(hold), QByteArray("pet.thm\r\n\r\n\r\n"));
         }},
        {"link planted as the hold file: a read out of the record folder is refused",
         [](const vxtest::TestDirs& d) {
             const QString outside = d.settingsDir() + "elsewhere.HLD";
             // The contents are those of a sound hold file, so the refusal can only come from
             // where the link leads and not from what is in it.
             ASSERT_TRUE(vxtest::writeFile(outside, "pet.thm\r\n\r\n\r\n"));
             const QString hold = d.recordDir() + "ANN_5A.HLD";
             ASSERT_TRUE(QFile::link(outside, hold));
             EXPECT_THROW(vx::HoldReader::open(vx::systemStorage(), bytes(hold), bytes(d.recordDir())), vx::VxError);
             // A link that stays in the folder is read as the file it names.
             const QString inside = d.recordDir() + "BO_5A.HLD";
             ASSERT_TRUE(QFile::copy(outside, d.recordDir() + "real.HLD"));
             ASSERT_TRUE(QFile::link(d.recordDir() + "real.HLD", inside));
             EXPECT_EQ(vx::HoldReader::open(vx::systemStorage(), bytes(inside), bytes(d.recordDir())).readLine(), "pet.thm");
         }},
        {"record folder outside ASCII: the hold file lands under the folder's own bytes",
         [](const vxtest::TestDirs& d) {
             const QString folder = d.recordDir() + QString::fromUtf8("Klasse-Größe/");
             ASSERT_TRUE(QDir().mkpath(folder));
             const std::string recordFile = bytes(folder) + "Paragraph.TLN";
             // The name arrives in single-byte form, where DC is the letter Ü, and that byte
             // becomes the three characters %DC in the file name. The folder part must pass
             // through unchanged: its letters are already file system bytes, and escaping them
             // would name a different folder.
             const std::string hold = vx::holdFilePath(recordFile, "M\xDCLLER, ANN", "5A");
             EXPECT_EQ(hold, bytes(folder) + "M%DCLLER, ANN_5A.HLD");
             vx::HoldData data;
             data.topicFileName = "pet.thm";
             vx::writeHoldFile(vx::systemStorage(), hold, data);
             EXPECT_TRUE(QFile::exists(folder + "M%DCLLER, ANN_5A.HLD"));
             EXPECT_EQ(vx::HoldReader::open(vx::systemStorage(), hold, vx::recordFolder(recordFile)).readLine(), "pet.thm");
         }},
        {"classes 5/A and 5_A: two files",
         [](const vxtest::TestDirs& d) {
             const std::string recordFile = bytes(d.recordDir()) + "Paragraph.TLN";
             // Were the slash merely replaced by an underscore, both classes would give the same
             // path, and one student's saved work would overwrite that of a namesake in the other
             // class.
             EXPECT_NE(vx::holdFilePath(recordFile, "SMITH, ANN", "5/A"),
                       vx::holdFilePath(recordFile, "SMITH, ANN", "5_A"));
         }},
        {"names outside the single-byte set: refused, naming the characters",
         [](const vxtest::TestDirs&) {
             const struct {
                 QString typed;
                 QStringList refused;
             } names[] = {
                 {QString::fromUtf8("Łukasz"), {QString::fromUtf8("Ł")}},
                 {QString::fromUtf8("Ńukasz"), {QString::fromUtf8("Ń")}},
                 {QString::fromUtf8("王伟王"), {QString::fromUtf8("王"), QString::fromUtf8("伟")}},
                 {QString::fromUtf8("Zoë 😀"), {QString::fromUtf8("😀")}},
                 {QString::fromUtf8("Müller-José ?"), {}},
             };
             // Each refused character is listed once, in the order it first appears: 王伟王 gives 王
             // and 伟. The emoji, two UTF-16 units in a QString, must come back as one entry and
             // not as two halves. The last name has accents that fit in a single byte, so its list
             // is empty.
             for (const auto& n : names) EXPECT_EQ(vx::UnstorableCharacters(n.typed), n.refused) << n.typed.toStdString();
             // Letters whose capital has no single-byte form stay as typed.
             EXPECT_EQ(vx::NewStudentName(QString::fromUtf8("µller"), QString::fromUtf8("ßa")), "\xB5LLER, \xDF" "A");
         }},
        {"record path over 1023 bytes: refused, never cut",
         [](const vxtest::TestDirs&) {
             // The two lengths on either side of the limit: the slash and 1022 letters make 1023
             // bytes, which is accepted with an empty message; one letter more makes 1024, which
             // is refused.
             EXPECT_TRUE(vx::RecordPathTooLong("/" + std::string(1022, 'a')).isEmpty());
             EXPECT_TRUE(vx::RecordPathTooLong("/" + std::string(1023, 'a')).contains("too long"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TestDirs dirs;
        c.run(dirs);
    }
}

// A main script that cannot rebuild the saved work (too long to load, or cut
// short before the place the student left): the lesson stops, and leaving
// it writes neither the hold file nor the record.
TEST(BadInput, MainScriptsThatCannotRebuildTheSavedWork) {
    const QByteArray script = vxtest::readFile(vxtest::sourceDir() + "tests/fixtures/paragraph/para.scr");
    // The cases are built from this script. If it could not be read they would all be damaged in
    // the wrong way and could pass without testing what their names say.
    ASSERT_FALSE(script.isEmpty());
    struct Case {
        const char* name;
        QByteArray script;
    } cases[] = {
        {"65536 bytes, which load as empty", script + QByteArray(65536 - script.size(), ' ')},
        {"cut short before //write topic", script.left(script.indexOf("//Topic Sentence"))},
        {"empty", QByteArray()},
    };
    const QByteArray hold = "pets.thm\r\nmy dog\r\nMax is the best dog.\r\nbrown fur\r\n1\r\n\r\n"
                            "Max has brown fur.\r\n\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::SignedInStudent signedIn;
        signedIn.useScript("para");
        // The saved place is measured in the full script, whatever the case then installs, so that
        // it points to where the student would have been before the file changed.
        vxtest::session().records.record().progress = script.indexOf("//loop") + 8;
        signedIn.dirs.writeProgramFile("para.scr", c.script);
        signedIn.copyFixtures("paragraph", {"pets.thm"});
        const QString holdFile = signedIn.holdPath();
        ASSERT_TRUE(vxtest::writeFile(holdFile, hold));
        vxtest::Student student(30000);
        // The answers are set up before the lesson starts because the boxes appear while
        // LessonStart is running, when this function cannot act. The resume box is accepted first,
        // and only then may the message that the lesson has stopped appear.
        student.expect("ResumeBox", vxtest::pressOk())
            .expect("Message", [](QWidget* screen) {
                auto* box = qobject_cast<QMessageBox*>(screen);
                ASSERT_TRUE(box);
                EXPECT_EQ(box->windowTitle(), "Lesson stopped");
                box->done(0);
            });
        QPointer<TGameF> game = new TGameF(vxtest::session());
        game->setAttribute(Qt::WA_DeleteOnClose);
        game->show();
        game->LessonStart();
        student.verify();
        // The window deletes itself when it is closed, and the QPointer then turns null. This
        // check shows that stopping the lesson did not already close it; otherwise the close
        // below, which is where leaving might save, would not be tried.
        ASSERT_TRUE(game);
        game->close();
        // Lets the work that the close has queued run before the files are compared, so a late
        // save would still be seen.
        vx::processPendingEvents();
        EXPECT_EQ(vxtest::readFile(holdFile), hold);
        EXPECT_EQ(signedIn.recordSaves, 0);
    }
}

// A record share with no room left: a save of any size fails loudly and the
// file on disk stays the previous one (or absent). A real tmpfs, full.
TEST(BadInput, FullShare) {
    vxtest::TestDirs dirs;
    const QString share = dirs.recordDir() + "share";
    ASSERT_TRUE(QDir().mkpath(share));
    // Mounting needs rights that an ordinary account lacks, so the test is skipped rather than
    // failed where they are missing.
    if (::mount("tmpfs", bytes(share).c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); the full share is not tried";
    struct Unmount {
        std::string at;
        // Runs on each way out of the test, failed ASSERTs included. Being declared after dirs, it
        // is destroyed first, so the mount is gone before the directories around it are cleaned
        // up. MNT_DETACH lets the unmount succeed even if a file on the share is still open.
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{bytes(share)};
    const std::string hold = bytes(share) + "/SMITH, ANN_5A.HLD";
    const QByteArray before(172, 'h');
    // The earlier version has to be saved while there is still room; it is what the replacing
    // cases must find untouched.
    vx::systemStorage().replaceWhole(hold, before);
    // Fill what is left.
    {
        QFile fill(share + "/fill");
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // QFile buffers its writes, so a full disk may not show until the data is flushed. Both
        // results are tested, and the loop ends at the first block that does not reach the share.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    struct Case {
        const char* name;
        std::string path;
        QByteArray bytes;
        QByteArray expected;  // empty: no file
    } cases[] = {
        {"replacing a hold file with a small one", hold, QByteArray(40, 's'), before},
        {"replacing a hold file with a larger one", hold, QByteArray(8000, 'l'), before},
        {"a first save", bytes(share) + "/NEW_5A.HLD", QByteArray(100, 'n'), QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            vx::systemStorage().replaceWhole(c.path, c.bytes);
            ADD_FAILURE() << "a save on a full share reported success";
        } catch (const vx::VxError& e) {
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with these words and the full path.
            EXPECT_EQ(std::string(e.what()).rfind("Unable to write to " + c.path, 0), 0u) << e.what();
        }
        if (c.expected.isEmpty()) EXPECT_FALSE(QFile::exists(QFile::decodeName(c.path.c_str())));
        else EXPECT_EQ(vxtest::readFile(QFile::decodeName(c.path.c_str())), c.expected);
        // The two files are the filler and the first hold file, in all three cases. Hidden files
        // are counted too, so a temporary file whose name begins with a dot would be noticed.
        EXPECT_EQ(QDir(share).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a temporary file was left";
    }
}

// A record file another program or a hand with a hex editor made: what its
// header and counter claim never makes the program allocate without bound,
// nor overwrite a student.
TEST(BadInput, HostileRecordFile) {
    const std::string programDir = "/p/";
    // Builds the first slot of the file: the header lines, the record size in digits, and zero
    // bytes up to that size. The counter text is padded to fill the second slot in the same way,
    // so the students begin at the third.
    auto header = [&](int size) {
        std::string h = vx::RecordHeaderLines(programDir) + std::to_string(size) + "\r\n";
        h.resize(size_t(size), '\0');
        return h;
    };
    auto counter = [](const std::string& text, int size) {
        std::string c = text;
        c.resize(size_t(size), '\0');
        return c;
    };
    struct Case {
        const char* name;
        int recordSize;
        const char* counter;
        // Two slots more than there are students: 1002 megabytes for a thousand records of one
        // megabyte, and 4 * 826 = 3304 bytes for two students.
        qint64 fileSize;  // the rest a hole of zero bytes
        int studentCount;
        // With two students in slots 0 and 1, the new one must get slot 2, whether the counter
        // claims 1500 or -3. Trusting the claim would put the record far past the end or before
        // the first student.
        int newStudentSlot;
    } cases[] = {
        {"records of a megabyte, a thousand students", 1 << 20, "1000,1000", qint64(1002) << 20, 1000, 0},
        {"NextSlot far past the slots", 826, "1500,2", 4 * 826, 2, 2},
        {"NextSlot below zero", 826, "-3,2", 4 * 826, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vxtest::TestDirs dirs;
        const QString path = dirs.recordDir() + "UNIT1.TLN";
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const std::string start = header(c.recordSize) + counter(c.counter, c.recordSize);
            f.write(start.data(), qint64(start.size()));
            // Only the header and counter are written. Extending the file afterwards leaves the
            // rest as a hole that reads as zeros, so the large case needs little disk space.
            ASSERT_TRUE(f.resize(c.fileSize));
        }
        vxtest::resetSession();
        auto& st = vxtest::session();
        st.settings.RecordDir = bytes(path);
        // The record size is taken from the header by the program's own parser and put in the
        // session before the file is opened. The ASSERT below stops the case if the parser did not
        // accept the size, since the slots would then be looked for at the wrong places.
        st.records.recordSize = vx::ParseRecordHeader(header(c.recordSize)).recordSize;
        ASSERT_EQ(st.records.recordSize, c.recordSize);
        Watchdog dog(c.name);
        auto f = vxtest::session().records.open(vx::systemStorage(), vxtest::session().settings.RecordDir);
        ASSERT_TRUE(f->isOpen());
        vxtest::session().records.readStudentList(*f);
        EXPECT_EQ(st.records.studentCount, c.studentCount);
        // Comes after readStudentList, which sets the student count from the file. The slot the
        // new student is given is then read back through student().
        vxtest::session().records.takeNextSlot("NEW, ONE", "5A");
        EXPECT_EQ(st.records.student(), c.newStudentSlot);
        CloseRecordFile(*f);
    }
    // The session is shared by the tests, so the path and record size of the last case are cleared
    // before another test uses it.
    vxtest::resetSession();
}

}  // namespace
