#include "documents/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "model/errors.h"

namespace taon {

namespace {

constexpr int DiskFullCode = 101;

[[noreturn]] void FailWrite(const std::string& name, int error)
{
    const bool diskFull = error == ENOSPC || error == EFBIG || error == EDQUOT;
    throw FileError("Cannot write \"" + name + "\": " + SystemReason(error), diskFull ? DiskFullCode : 0);
}

// The file that writing to name really changes: the target of a symbolic link, so the link stays.
std::string WriteTarget(const std::string& name)
{
    std::error_code ignored;
    if (std::filesystem::is_symlink(name, ignored)) {
        const auto resolved = std::filesystem::weakly_canonical(name, ignored);
        if (!ignored)
            return resolved.string();
    }
    return name;
}

mode_t NewFileMode(const std::string& target)
{
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A device or pipe cannot be replaced by a new file without destroying it (as root, renaming over
// /dev/null would do just that), so its bytes go straight into it, without waiting: a FIFO that no
// one reads, or one that is full, fails at once instead of holding the program.
void WriteInPlace(const std::string& name, const std::string& target, std::string_view bytes)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        FailWrite(name, errno);
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        FailWrite(name, written ? errno : writeError);
}

bool IsSpecialFile(const std::string& target)
{
    struct stat existing {};
    return ::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
}

} // namespace

std::string SystemReason(int error) { return std::strerror(error); }

void WriteFileAtomically(const std::string& name, std::string_view bytes)
{
    if (name.empty())
        throw FileError("Cannot write a file without a name: " + SystemReason(ENOENT));
    // Replacing by rename needs no right to write the file itself: refuse what may not be written.
    if (::access(name.c_str(), F_OK) == 0 && ::access(name.c_str(), W_OK) != 0)
        FailWrite(name, errno);
    const std::string target = WriteTarget(name);
    if (IsSpecialFile(target))
        return WriteInPlace(name, target, bytes);
    std::string temporary = target + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        FailWrite(name, errno);

    const bool written = WriteAll(fd, bytes) && ::fchmod(fd, NewFileMode(target)) == 0 && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed) {
        ::unlink(temporary.c_str());
        FailWrite(name, written ? closeError : writeError);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        FailWrite(name, renameError);
    }
}

} // namespace taon
