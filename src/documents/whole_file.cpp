#include "documents/whole_file.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "documents/atomic_file.h"
#include "model/errors.h"

namespace taon {

std::optional<std::string> TryReadWholeFile(const std::string& name)
{
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int readError = errno;
            ::close(fd);
            throw FileError("Cannot read \"" + name + "\": " + SystemReason(readError));
        }
        if (got == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return content;
}

} // namespace taon
