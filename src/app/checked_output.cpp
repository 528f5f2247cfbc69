/*
 * Collects output in a fixed buffer and writes it straight to a file descriptor, remembering the
 * first error. The stream's overflow, xsputn and sync all end in WriteOut, which does nothing once
 * an error is kept. Finish must come after the last output, since it flushes and turns that error
 * into the exit status.
 */
#include "app/checked_output.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "app/exit_status.h"
#include "app/interruption.h"
#include "documents/system_reason.h"

namespace taon {

CheckedOutput::CheckedOutput(int fd) : std::ostream(static_cast<std::streambuf*>(this)), fd_(fd)
{
    setp(buffer_, buffer_ + sizeof buffer_);
}

bool CheckedOutput::WriteOut(const char* bytes, std::size_t count)
{
    // A write may take only part of the bytes: 4096 taken of 10000 leaves 5904 for the next pass.
    while (failure_ == 0 && count > 0) {
        const ssize_t written = ::write(fd_, bytes, count);
        if (written < 0)
            failure_ = errno;
        else if (written == 0)
            failure_ = ENOSPC;
        else {
            bytes += written;
            count -= static_cast<std::size_t>(written);
        }
    }
    return failure_ == 0;
}

bool CheckedOutput::FlushBuffer()
{
    const bool written = WriteOut(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // Emptied even after a failure, which drops the unsent bytes.
    setp(buffer_, buffer_ + sizeof buffer_);
    return written;
}

int CheckedOutput::overflow(int byte)
{
    if (!FlushBuffer())
        return std::streambuf::traits_type::eof();
    if (byte != std::streambuf::traits_type::eof()) {
        *pptr() = static_cast<char>(byte);
        pbump(1);
    }
    return std::streambuf::traits_type::not_eof(byte);
}

std::streamsize CheckedOutput::xsputn(const char* bytes, std::streamsize count)
{
    if (count <= epptr() - pptr()) {
        std::streambuf::traits_type::copy(pptr(), bytes, static_cast<std::size_t>(count));
        pbump(static_cast<int>(count));
        return count;
    }
    // The buffer goes out first to keep the order; the new bytes then bypass it.
    if (!FlushBuffer() || !WriteOut(bytes, static_cast<std::size_t>(count)))
        return 0;
    return count;
}

int CheckedOutput::sync() { return FlushBuffer() ? 0 : -1; }

int CheckedOutput::Finish(int commandStatus, std::ostream& err)
{
    flush();
    if (failure_ == 0)
        return commandStatus;
    if (failure_ == EPIPE)
        return InterruptedExitStatus(SIGPIPE);
    // A wait on a full pipe that a signal cut short.
    if (const int signal = InterruptingSignal(); signal != 0 && failure_ == EINTR)
        return InterruptedExitStatus(signal);
    err << "taltomerix3: Cannot write the standard output: " << SystemReason(failure_) << '\n';
    // A command that already failed keeps its own status.
    return commandStatus == ExitOk ? ExitFileError : commandStatus;
}

} // namespace taon
