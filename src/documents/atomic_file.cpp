#include "documents/atomic_file.h"
#include "documents/atomic_file_writer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "documents/system_reason.h"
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

bool IsSpecialFile(const std::string& target)
{
    struct stat existing {};
    return ::stat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode);
}

} // namespace

void WriteFileAtomically(const std::string& name, std::string_view bytes, PipeWrites pipe)
{
    AtomicFileWriter writer(name, pipe);
    writer.Append(bytes);
    writer.Commit();
}

AtomicFileWriter::AtomicFileWriter(std::string name, PipeWrites pipe) : name_(std::move(name))
{
    if (name_.empty())
        throw FileError("Cannot write a file without a name: " + SystemReason(ENOENT));
    // Replacing by rename needs no right to write the file itself: refuse what may not be written.
    if (::access(name_.c_str(), F_OK) == 0 && ::access(name_.c_str(), W_OK) != 0)
        FailWrite(name_, errno);
    target_ = WriteTarget(name_);
    if (IsSpecialFile(target_)) {
        // A device or pipe cannot be replaced by a new file without destroying it (as root,
        // renaming over /dev/null would do just that), so its bytes go straight into it. The open
        // does not wait: a FIFO that no one reads fails at once instead of holding the program.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd_ >= 0 && pipe == PipeWrites::WaitWhenFull) {
            const int flags = ::fcntl(fd_, F_GETFL);
            if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) {
                const int error = errno;
                ::close(fd_);
                FailWrite(name_, error);
            }
        }
    } else {
        temporary_ = target_ + ".XXXXXX";
        fd_ = ::mkstemp(temporary_.data());
        if (fd_ < 0)
            temporary_.clear();
    }
    if (fd_ < 0)
        FailWrite(name_, errno);
}

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

void AtomicFileWriter::Discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

void AtomicFileWriter::Fail(int error)
{
    Discard();
    failure_ = error;
    FailWrite(name_, error);
}

void AtomicFileWriter::Append(std::string_view bytes)
{
    if (failure_ != 0)
        FailWrite(name_, failure_);
    pending_.append(bytes);
    constexpr std::size_t FlushSize = 1 << 16;
    if (pending_.size() >= FlushSize)
        Flush();
}

void AtomicFileWriter::Flush()
{
    if (!WriteAll(fd_, pending_))
        Fail(errno);
    pending_.clear();
}

void AtomicFileWriter::Commit()
{
    if (failure_ != 0)
        FailWrite(name_, failure_);
    Flush();
    const int fd = std::exchange(fd_, -1);
    if (temporary_.empty()) {
        if (::close(fd) != 0)
            Fail(errno);
        return;
    }
    if (::fchmod(fd, NewFileMode(target_)) != 0 || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        Fail(error);
    }
    if (::close(fd) != 0)
        Fail(errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        Fail(errno);
    temporary_.clear();
}

} // namespace taon
