// Every single-byte change and every cut of a small record file's header and
// counter record, put through discovery as the sign-in does: the file is
// either taken as valid or refused with the program's message, nothing
// crashes, and a refused file is never written to.
#include <gtest/gtest.h>

#include <QFile>
#include <QPointer>
#include <set>

#include "core/error.h"
#include "platform/wait.h"
#include "support/session.h"
#include "ui/session/session.h"
#include "ui/records/discovery.h"
#include "ui/records/signin_window.h"
#include "ui/records/support.h"

namespace {

constexpr int RecordSize = 826;

class RecordFileMutations : public ::testing::Test {
protected:
    vxtest::SignInWorld world;
    QByteArray good;
    int headerEnd = 0;  // just after the record size line

    void SetUp() override {
        good = vxtest::recordFileBytes(vxtest::session().settings.ProgramDir, {{"A", "ONE", ""}, {"B", "TWO", ""}});
        headerEnd = good.indexOf("\r\n826\r\n") + 7;
        ASSERT_GT(headerEnd, 7);
    }

    QString recordPath() const { return world.recordFile(world.dirs.recordDir()); }

    // Discovery on `bytes`; checks the outcome.
    void check(const QByteArray& bytes, const std::string& what) {
        {
            QFile f(recordPath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
        }
        vx::resetTerminating();
        world.messages.clear();
        vx::Session& st = vxtest::session();
        st.settings.ScriptBase = st.settings.ProgramDir + "Paragraph";
        st.settings.RecordDir = vxtest::bytes(world.dirs.recordDir());
        QPointer<SignInWindow> signIn = new SignInWindow(vxtest::session(), {});
        bool refused = false;
        std::string message;
        try {
            vx::DiscoverRecords(vxtest::session());
        } catch (const vx::VxError& e) {
            // The counter record's conversion error, shown by the event boundary.
            refused = true;
            message = e.what();
        }
        if (vx::terminating()) {
            refused = true;
            ASSERT_EQ(world.messages.seen().size(), 1u) << what;
            EXPECT_EQ(world.messages.seen()[0].caption, "Wrong record file type") << what;
        } else if (refused) {
            EXPECT_NE(message.find("is not a valid integer value"), std::string::npos) << what << ": " << message;
        } else {
            EXPECT_TRUE(world.messages.seen().empty()) << what << ": accepted with a message";
        }
        if (refused) {
            EXPECT_EQ(vxtest::readFile(recordPath()), bytes) << what << ": a refused file was written";
        }
        ++(refused ? refusedCount : acceptedCount);
        delete signIn.data();
        vx::resetTerminating();
    }

    void changeEveryByte(int from, int to) {
        for (int at = from; at < to; ++at) {
            const auto original = static_cast<unsigned char>(good[at]);
            std::set<unsigned char> values = {0x00, 0x09, 0x0A, 0x0D, '0', '9', ',', 0xFF,
                                              static_cast<unsigned char>(original ^ 0x20)};
            values.erase(original);
            for (unsigned char v : values) {
                QByteArray bytes = good;
                bytes[at] = char(v);
                check(bytes, "byte " + std::to_string(at) + " := " + std::to_string(v));
                if (HasFatalFailure()) return;
            }
        }
    }

    void TearDown() override { std::printf("%d accepted, %d refused\n", acceptedCount, refusedCount); }

    int acceptedCount = 0;
    int refusedCount = 0;
};

TEST_F(RecordFileMutations, HeaderFirstHalf) {
    changeEveryByte(0, headerEnd / 2);
    EXPECT_GT(refusedCount, 0);
}

TEST_F(RecordFileMutations, HeaderSecondHalf) {
    changeEveryByte(headerEnd / 2, headerEnd);
    EXPECT_GT(refusedCount, 0);
}

TEST_F(RecordFileMutations, CounterRecord) {
    changeEveryByte(RecordSize, RecordSize + 16);
    EXPECT_GT(acceptedCount, 0);
    EXPECT_GT(refusedCount, 0);
}

// A file cut inside its header is a creation that was cut short: it holds
// no records and is set up as a new file, whole; a cut after the header
// reads the missing records as absent. No cut stops the program.
TEST_F(RecordFileMutations, EveryCut) {
    for (int length = 0; length <= RecordSize + 16; ++length) {
        check(good.left(length), "cut to " + std::to_string(length));
        if (HasFatalFailure()) return;
        if (length < headerEnd) {
            EXPECT_EQ(vxtest::readFile(recordPath()), good.left(RecordSize) + QByteArray("0,0").leftJustified(RecordSize, '\0'))
                << "cut to " << length;
        }
    }
    EXPECT_EQ(refusedCount, 0);
}

}  // namespace
