#pragma once
// Writing a whole buffer to a descriptor, for the file layers of this folder.
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace vx::os {

// Writes all `length` bytes; 0, or the system's error (ENOSPC when the file
// system takes no more).
inline int writeFully(int fd, const char* data, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) return ENOSPC;
        data += n;
        length -= size_t(n);
    }
    return 0;
}

}  // namespace vx::os
