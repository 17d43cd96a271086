#include "system/system_storage.h"

#include <QDir>
#include <cerrno>
#include <cstdio>

#include "core/error.h"
#include "platform/regular_file.h"
#include "platform/save_file.h"

namespace vx {
namespace {

class SystemInputFile : public InputFile {
public:
    explicit SystemInputFile(std::FILE* f) : f_(f) {
        // Unbuffered: a course file is read in one or a few large reads.
        std::setvbuf(f_, nullptr, _IONBF, 0);
    }
    ~SystemInputFile() override { std::fclose(f_); }
    SystemInputFile(const SystemInputFile&) = delete;
    SystemInputFile& operator=(const SystemInputFile&) = delete;

    qint64 readAt(qint64 offset, char* data, qint64 length) override {
        errno = 0;
        if (std::fseek(f_, long(offset), SEEK_SET) != 0) return failed();
        const std::size_t n = length > 0 ? std::fread(data, 1, std::size_t(length), f_) : 0;
        if (std::ferror(f_)) {
            std::clearerr(f_);
            return failed();
        }
        return qint64(n);
    }
    qint64 size() override {
        errno = 0;
        if (std::fseek(f_, 0, SEEK_END) != 0) return failed();
        const long length = std::ftell(f_);
        return length < 0 ? failed() : qint64(length);
    }
    int error() const override { return error_; }
    int handle() const override { return fileno(f_); }

private:
    qint64 failed() {
        error_ = errno;
        return -1;
    }
    std::FILE* f_;
    int error_ = 0;
};

}  // namespace

std::unique_ptr<InputFile> SystemStorage::openInput(const std::string& path, int& error) const {
    std::FILE* f = openRegularFile(path, error);
    if (!f) return nullptr;
    return std::make_unique<SystemInputFile>(f);
}

bool SystemStorage::readWhole(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                              qint64 readAtMost) const {
    return readRegularFile(path, bytes, error, limit, readAtMost);
}

void SystemStorage::replaceWhole(const std::string& path, const QByteArray& bytes) const {
    std::string error;
    if (!saveFileWhole(path, bytes, error)) throw VxError(error);
}

bool SystemStorage::entryExists(const std::string& path) const { return fileEntryExists(path); }

bool SystemStorage::staysInside(const std::string& path, const std::string& folder) const {
    return vx::staysInside(path, folder);
}

bool SystemStorage::makeFolders(const std::string& path) const { return QDir().mkpath(pathText(path)); }

const SystemStorage& systemStorage() {
    static const SystemStorage storage;
    return storage;
}

}  // namespace vx
