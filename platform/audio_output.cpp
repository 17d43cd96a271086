#include "platform/audio_output.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <QByteArray>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace vx {

#ifdef Q_OS_LINUX
namespace {

// A server accepts connections at the socket `path`. A socket file that a
// crashed server left behind refuses them. Non-blocking: a server too busy
// to take the connection at once is there all the same.
bool listening(const QByteArray& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    } while (result != 0 && errno == EINTR);
    const bool there = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
    ::close(fd);
    return there;
}

}  // namespace

bool soundServerReachable() {
    if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && listening(runtime + "/pulse/native")) return true;
    return listening("/run/pulse/native") || listening("/var/run/pulse/native");
}
#else
bool soundServerReachable() { return true; }
#endif

}  // namespace vx
