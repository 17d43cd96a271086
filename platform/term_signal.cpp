/*
 * Carries a termination signal out of the signal handler and into the Qt event loop. onSignal()
 * writes to one end of a socket pair, and a notifier on the other end runs the callback. The
 * application object must exist beforehand, as it owns the notifier.
 */
#include "platform/term_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace vx {
namespace {
int signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe wakes the loop.
extern "C" void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}
}  // namespace

void handleTerminationRequests(std::function<void()> onRequest) {
    if (signalPipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [request = std::move(onRequest)] {
        // One read takes up to 16 bytes, so signals arriving close together can share one request.
        char bytes[16];
        [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], bytes, sizeof bytes);
        request();
    });
    // Installed last, when the socket pair and notifier are ready.
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(sig, &action, nullptr);
}

}  // namespace vx
