#include "documents/atomic_file.h"
#include "documents/atomic_file_writer.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "documents/quoted_name.h"
#include "documents/system_reason.h"
#include "model/errors.h"

namespace taon {

namespace {

constexpr int DiskFullCode = 101;

[[noreturn]] void FailWrite(const std::string& name, int error)
{
    const bool diskFull = error == ENOSPC || error == EFBIG || error == EDQUOT;
    throw FileError("Cannot write " + QuotedName(name) + ": " + SystemReason(error), diskFull ? DiskFullCode : 0);
}

// The file that writing to name really changes: the file a symbolic link names, whether it is
// there yet or not, so the link stays a link.
std::string WriteTarget(const std::string& name)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_symlink(name, error))
        return name;
    if (fs::exists(name, error)) {
        const fs::path resolved = fs::weakly_canonical(name, error);
        return error ? name : resolved.string();
    }
    // A dangling link: its chain of links up to the name that is not there, as many as the system
    // follows in one name.
    fs::path target(name);
    for (int followed = 0; followed < 40 && fs::is_symlink(target, error); ++followed) {
        const fs::path next = fs::read_symlink(target, error);
        if (error)
            return name;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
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
        // EINTR too: a signal that asks the program to stop ends a wait on a full pipe.
        if (written < 0)
            return false;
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

// A name that ends in a slash can only be a folder's, as "." and ".." are.
bool NamesAFolder(const std::string& name)
{
    std::error_code ignored;
    return name.ends_with('/') || std::filesystem::is_directory(name, ignored);
}

// The template of the temporary file beside the target: the target's name and seven characters,
// its name cut short where that would be longer than the folder allows, so that any name the
// file system takes can be written.
std::string TemporaryTemplate(const std::string& target)
{
    constexpr std::string_view Suffix = ".XXXXXX";
    const std::filesystem::path path(target);
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t longest = (limit > 0 ? static_cast<std::size_t>(limit) : NAME_MAX) - Suffix.size();
    std::string name = path.filename().string();
    if (name.size() > longest)
        name.resize(longest);
    return (path.parent_path() / (name + std::string(Suffix))).string();
}

// Opens the device or pipe in place. A FIFO whose reader has not come yet is waited for when
// pipes are waited for (a signal cuts the wait short); otherwise it fails at once.
int OpenInPlace(const std::string& target, PipeWrites pipe)
{
    const int flags = O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC;
    if (pipe == PipeWrites::WaitWhenFull)
        return ::open(target.c_str(), flags);
    return ::open(target.c_str(), flags | O_NONBLOCK);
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
    target_ = WriteTarget(name_);
    if (NamesAFolder(name_) || NamesAFolder(target_))
        FailWrite(name_, EISDIR);
    // Replacing by rename needs no right to write the file itself: refuse what may not be written.
    if (::access(name_.c_str(), F_OK) == 0 && ::access(name_.c_str(), W_OK) != 0)
        FailWrite(name_, errno);
    if (IsSpecialFile(target_)) {
        // A device or pipe cannot be replaced by a new file without destroying it (as root,
        // renaming over /dev/null would do just that), so its bytes go straight into it.
        fd_ = OpenInPlace(target_, pipe);
    } else {
        temporary_ = TemporaryTemplate(target_);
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
