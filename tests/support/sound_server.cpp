/*
 * Runs a private PulseAudio server and a parec recorder as child processes under one temporary
 * root, which holds the runtime folder, the home, the logs and the raw recording. The constructor
 * points this process at the runtime folder, and the children inherit that setting. The server
 * must be up before a recording starts, since the recorder connects to the server's null sink.
 * Samples are read back from the recorder's output file, even while it is still growing.
 */
#include "support/sound_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <cstring>

#include "support/testdirs.h"
#include "support/wait_until.h"

namespace vxtest {

namespace {

// Names the sink when the server loads it, and again with ".monitor" when the recorder picks its
// source; the two must match.
constexpr char SinkName[] = "vexum_test";

// Asks for a normal end first and kills after 5 seconds, so a hanging child cannot hold up the
// test for long.
void stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();  // by its pid
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

}  // namespace

// The member saved_ is initialized before this body runs, so it holds the old values of both
// variables before they are changed here.
SoundRuntime::SoundRuntime() {
    QDir(root_.path()).mkpath("runtime");
    QDir(root_.path()).mkpath("home");
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir()));
    qunsetenv("PULSE_SERVER");
}

SoundRuntime::~SoundRuntime() { stopServer(); }

QString SoundRuntime::runtimeDir() const { return root_.path() + "/runtime"; }

bool SoundRuntime::systemWideServer() {
    return QFileInfo::exists("/run/pulse/native") || QFileInfo::exists("/var/run/pulse/native");
}

bool SoundRuntime::pulseAudioInstalled() {
    return !QStandardPaths::findExecutable("pulseaudio").isEmpty() &&
           !QStandardPaths::findExecutable("parec").isEmpty();
}

bool SoundRuntime::startServer(QString& log) {
    // Taken after the constructor changed XDG_RUNTIME_DIR, so the server puts its socket in the
    // test's folder. HOME and the config folder are replaced so that no user settings are read.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", root_.path() + "/home");
    env.insert("XDG_CONFIG_HOME", root_.path() + "/home/.config");
    env.remove("DBUS_SESSION_BUS_ADDRESS");
    env.remove("DISPLAY");
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(root_.path() + "/server.log");
    // No configuration of the machine's: one null sink and the local
    // socket, which any client of this runtime folder may use.
    server_.start("pulseaudio", {"-n", "--daemonize=no", "--exit-idle-time=-1", "--log-target=stderr",
                                 "-L", QString("module-null-sink sink_name=") + SinkName,
                                 "-L", "module-native-protocol-unix auth-anonymous=1"});
    const QString socket = runtimeDir() + "/pulse/native";
    // The wait also ends when the server exits, so that a failed start is reported at once; the
    // second state check tells that case from success.
    const bool up = waitUntil([&] { return QFileInfo::exists(socket) || server_.state() == QProcess::NotRunning; }) &&
                    server_.state() == QProcess::Running;
    log = QString::fromLocal8Bit(readFile(root_.path() + "/server.log"));
    return up;
}

void SoundRuntime::stopServer() {
    // The recorder goes first, as it is a client of the server.
    stop(recorder_);
    stop(server_);
}

bool SoundRuntime::startRecording(int rate) {
    // QProcess truncates this file at each start, so a new recording does not contain the previous
    // one.
    recorder_.setStandardOutputFile(root_.path() + "/recorded.raw");
    recorder_.setStandardErrorFile(root_.path() + "/recorder.log");
    recorder_.start("parec", {"-d", QString(SinkName) + ".monitor", "--raw", "--format=s16le", "--channels=1",
                              "--rate=" + QString::number(rate), "--latency-msec=20"});
    // The monitor of a running null sink sends silence while nothing plays.
    return waitUntil([&] { return QFileInfo(root_.path() + "/recorded.raw").size() > 0 ||
                                  recorder_.state() == QProcess::NotRunning; }) &&
           recorder_.state() == QProcess::Running;
}

QVector<qint16> SoundRuntime::recorded() const {
    const QByteArray bytes = readFile(root_.path() + "/recorded.raw");
    // Two bytes make one sample, and the division drops a half-written last one: 4001 bytes give
    // 2000 samples.
    QVector<qint16> samples(bytes.size() / 2);
    if (!samples.isEmpty()) std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * 2);
    return samples;
}

QStringList loadedAudioLibraries() {
    const QByteArray maps = readFile("/proc/self/maps");
    QStringList loaded;
    // Parts of file names, matched anywhere in the map, so version suffixes and folders do not
    // matter.
    for (const char* name : {"libpulse", "libQt6Multimedia", "libQt6TextToSpeech", "vexum-sound", "vexum-speech"})
        if (maps.contains(name)) loaded << name;
    return loaded;
}

}  // namespace vxtest
