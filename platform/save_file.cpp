#include "platform/save_file.h"

#include "platform/fd_write.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/regular_file.h"

namespace vx {
namespace {

WriteFaultInjector& injector() {
    static WriteFaultInjector f;
    return f;
}

int injected(WriteStep step, const std::string& path) {
    return injector() ? injector()(step, pathText(path)) : 0;
}

// The temporary file, removed again unless it was renamed into place.
struct Temporary {
    std::string path;
    int fd = -1;
    ~Temporary() {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
};

}  // namespace

void setWriteFaultInjector(WriteFaultInjector f) { injector() = std::move(f); }

namespace {

// 0 once the bytes are in place, else the error number of the step that failed.
int replaceWhole(const std::string& path, const QByteArray& bytes) {
    if (int err = injected(WriteStep::Open, path)) return err;
    // The old file's permissions go over to the new one; a new file gets
    // the usual ones (the umask applies).
    struct stat old;
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (::lstat(path.c_str(), &old) == 0 && S_ISDIR(old.st_mode)) return EISDIR;

    Temporary tmp;
    for (unsigned attempt = 0; tmp.fd < 0; ++attempt) {
        const std::string candidate = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            tmp.fd = fd;
            tmp.path = candidate;
        } else if (errno != EEXIST || attempt > 100) {
            return errno;
        }
    }
    if (replacing) ::fchmod(tmp.fd, old.st_mode & 07777);

    if (int err = injected(WriteStep::Write, path)) return err;
    if (int err = os::writeFully(tmp.fd, bytes.constData(), size_t(bytes.size()))) return err;

    // A full disk or a share gone away may show only now: the rename waits
    // until the bytes are known to be on the disk.
    if (int err = injected(WriteStep::Commit, path)) return err;
    if (::fsync(tmp.fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
    const int fd = tmp.fd;
    tmp.fd = -1;
    if (::close(fd) != 0 && errno != EINTR) return errno;
    struct stat written;
    if (::stat(tmp.path.c_str(), &written) != 0) return errno;
    if (written.st_size != bytes.size()) return ENOSPC;
    if (::rename(tmp.path.c_str(), path.c_str()) != 0) return errno;
    tmp.path.clear();
    return 0;
}

}  // namespace

bool saveFileWhole(const std::string& path, const QByteArray& bytes, std::string& error) {
    const int err = replaceWhole(path, bytes);
    if (err == 0) return true;
    error = "Unable to write to " + path + ": " + std::strerror(err);
    return false;
}

bool saveFileWhole(const QString& path, const QByteArray& bytes, std::string& error) {
    return saveFileWhole(pathBytes(path), bytes, error);
}

}  // namespace vx
