#include "platform/regular_file.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx {

QString pathText(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
std::string pathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }

namespace {

// A descriptor open for reading on a regular file, or -1 with errno set.
int openRegular(const std::string& path) {
    // O_NONBLOCK: opening a named pipe with no writer would wait for one.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = err;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string reason(int err) {
    if (err == EISDIR) return "it is a folder, not a file";
    if (err == EINVAL) return "it is not a regular file";
    return std::strerror(err);
}

}  // namespace

std::FILE* openRegularFile(const std::string& path, int& error) {
    const int fd = openRegular(path);
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "rb");
    if (!f) {
        error = errno;
        ::close(fd);
    }
    return f;
}

bool readRegularFile(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                     qint64 readAtMost) {
    const int fd = openRegular(path);
    if (fd < 0) {
        error = reason(errno);
        return false;
    }
    struct stat st;
    if (limit >= 0 && ::fstat(fd, &st) == 0 && st.st_size > limit) {
        error = "the file is too long";
        ::close(fd);
        return false;
    }
    bytes.clear();
    char block[65536];
    while (readAtMost < 0 || bytes.size() < readAtMost) {
        const size_t want = readAtMost < 0 ? sizeof block : std::min(sizeof block, size_t(readAtMost - bytes.size()));
        const ssize_t n = ::read(fd, block, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        bytes.append(block, qsizetype(n));
        if (limit >= 0 && bytes.size() > limit) {
            error = "the file is too long";
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

namespace {

std::string resolved(const std::string& path) {
    char buffer[PATH_MAX];
    return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

std::string folderOf(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    if (cut == std::string::npos) return ".";
    return cut == 0 ? "/" : path.substr(0, cut);
}

}  // namespace

bool staysInside(const std::string& path, const std::string& folder) {
    std::string base = resolved(folder.empty() ? "." : folder);
    if (base.empty()) return false;
    if (base.back() != '/') base += '/';
    std::string target = resolved(path);
    if (target.empty()) {
        // Missing: what counts is where it would be created.
        struct stat st;
        if (::lstat(path.c_str(), &st) == 0) return false;  // a dangling link
        const std::string dir = resolved(folderOf(path));
        if (dir.empty()) return false;
        target = dir + "/" + path.substr(path.find_last_of('/') + 1);
    }
    return target.compare(0, base.size(), base) == 0;
}

bool fileEntryExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool leadsOutside(const std::string& path, const std::string& folder) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && !staysInside(path, folder);
}

}  // namespace vx
