#pragma once
// Core's storage bound to this system's files: every call goes to platform/
// (reads that never wait on a pipe, replacement through a temporary file,
// the record file's locks, the pause that lets events run).
#include "core/storage.h"

namespace vx {

class SystemStorage : public Storage {
public:
    using Storage::readWhole;
    std::unique_ptr<InputFile> openInput(const std::string& path, int& error) const override;
    bool readWhole(const std::string& path, QByteArray& bytes, std::string& error, qint64 limit,
                   qint64 readAtMost) const override;
    void replaceWhole(const std::string& path, const QByteArray& bytes) const override;
    bool entryExists(const std::string& path) const override;
    bool staysInside(const std::string& path, const std::string& folder) const override;
    bool makeFolders(const std::string& path) const override;
    OpenResult openShared(const std::string& path, FileAccess access) const override;
    ByteLockResult lockByte(const std::string& path, qint64 index) const override;
    bool pause(int ms) const override;
};

// The one the program and the tools hand to core; it holds nothing, so
// sharing it is sharing the file system.
const SystemStorage& systemStorage();

}  // namespace vx
