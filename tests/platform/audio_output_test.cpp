// Where the program looks for a sound server before it loads any audio
// library: the places the audio library itself looks by default.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/audio_output.h"
#include "support/sound_server.h"

namespace {

// A unix socket at `path`, listening or only bound (as a crashed server
// leaves its socket behind); -1 when it could not be made.
int socketAt(const QString& path, bool listen) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof address.sun_path) return -1;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        (listen && ::listen(fd, 1) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(SoundServer, IsFoundWhereTheAudioLibraryLooksByDefault) {
    if (vxtest::SoundRuntime::systemWideServer()) GTEST_SKIP() << "a system-wide sound server reaches every test here";
    enum class Socket { None, Listening, LeftBehind, Folder };
    struct Case {
        const char* name;
        Socket socket;
        const char* pulseServer;  // null: unset
        bool reachable;
    };
    const Case cases[] = {
        {"nothing in the runtime folder", Socket::None, nullptr, false},
        {"a server listens in the runtime folder", Socket::Listening, nullptr, true},
        {"the socket of a server that is gone", Socket::LeftBehind, nullptr, false},
        {"a folder where the socket would be", Socket::Folder, nullptr, false},
        {"PULSE_SERVER names one", Socket::None, "unix:/nowhere/native", true},
        {"PULSE_SERVER empty", Socket::None, "", false},
    };
    for (const Case& c : cases) {
        vxtest::SoundRuntime runtime;
        QDir(runtime.runtimeDir()).mkpath("pulse");
        const QString path = runtime.runtimeDir() + "/pulse/native";
        int fd = -1;
        if (c.socket == Socket::Listening || c.socket == Socket::LeftBehind) {
            fd = socketAt(path, c.socket == Socket::Listening);
            ASSERT_GE(fd, 0) << c.name;
        }
        if (c.socket == Socket::Folder) QDir().mkpath(path);
        if (c.pulseServer) qputenv("PULSE_SERVER", c.pulseServer);
        EXPECT_EQ(vx::soundServerReachable(), c.reachable) << c.name;
        if (fd >= 0) ::close(fd);
    }
    // Without a runtime folder at all only the system-wide places are left.
    vxtest::SoundRuntime runtime;
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(vx::soundServerReachable());
}

}  // namespace
