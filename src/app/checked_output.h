#pragma once

#include <iosfwd>
#include <ostream>
#include <streambuf>

namespace taon {

// Standard output as a file whose every write is checked: the listing, the help, a summary line
// that a full disk, a file-size limit or a closed pipe cut short must not end in success. The
// stream keeps the reason of the first write that failed; later writes are dropped.
class CheckedOutput : private std::streambuf, public std::ostream {
public:
    explicit CheckedOutput(int fd);
    CheckedOutput(const CheckedOutput&) = delete;
    CheckedOutput& operator=(const CheckedOutput&) = delete;

    // The exit status of a command that ended with commandStatus, once everything it wrote here
    // has been flushed: unchanged when every byte went out. A write that failed makes a success a
    // failure (1, with the reason on err); a reader that closed the pipe is no error to report, so
    // the command ends quietly as a program that SIGPIPE ends does (141).
    int Finish(int commandStatus, std::ostream& err);

private:
    int overflow(int byte) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;
    bool WriteOut(const char* bytes, std::size_t count);
    bool FlushBuffer();

    int fd_;
    int failure_ = 0; // the errno of the first failed write
    char buffer_[8192];
};

} // namespace taon
