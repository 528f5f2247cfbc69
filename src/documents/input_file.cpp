/*
 * Opens a file without waiting, keeps the descriptor only if its kind is acceptable, and reads
 * blocks from it. The constructor does not throw on failure but leaves a reason, so callers check
 * IsOpen before they call Read. The destructor closes whatever is still open.
 */
#include "documents/input_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/quoted_name.h"
#include "documents/system_reason.h"
#include "model/errors.h"

namespace taon {

namespace {

// Why a file of this kind is refused, or nothing when it may be read.
std::string RefusedKind(mode_t mode)
{
    if (S_ISREG(mode) || S_ISCHR(mode) || S_ISBLK(mode))
        return {};
    if (S_ISDIR(mode))
        return SystemReason(EISDIR);
    if (S_ISFIFO(mode))
        return "Is a FIFO, not a regular file";
    if (S_ISSOCK(mode))
        return "Is a socket, not a regular file";
    return "Not a regular file";
}

} // namespace

InputFile::InputFile(const std::string& name) : name_(name)
{
    // Without O_NONBLOCK opening a FIFO waits until some other process opens it for writing.
    fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        openFailure_ = SystemReason(errno);
        return;
    }
    struct stat info {};
    // The kind is taken from the open descriptor, not from the name, so the file checked is the
    // very one that will be read.
    if (::fstat(fd_, &info) != 0)
        openFailure_ = SystemReason(errno);
    else
        openFailure_ = RefusedKind(info.st_mode);
    if (!openFailure_.empty()) {
        ::close(fd_);
        // A negative descriptor is what IsOpen reports as closed, and it keeps the destructor from
        // closing the number a second time.
        fd_ = -1;
    }
}

InputFile::~InputFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// read may return fewer bytes than asked for, so the loop goes on; a result below size therefore
// means the end of the file.
std::size_t InputFile::Read(void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*>(buffer);
    std::size_t have = 0;
    while (have < size) {
        const ssize_t got = ::read(fd_, bytes + have, size - have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw FileError("Cannot read " + QuotedName(name_) + ": " + SystemReason(errno));
        if (got == 0)
            break;
        have += static_cast<std::size_t>(got);
    }
    return have;
}

} // namespace taon
