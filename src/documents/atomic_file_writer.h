#pragma once

#include <string>
#include <string_view>

#include "documents/atomic_file.h"

namespace taon {

// A file written in pieces (a long series, say) that appears whole or not at all, as
// WriteFileAtomically writes one in a single piece: the pieces go into a temporary file beside the
// target as they come, and the target changes only at Commit. A writer destroyed without a Commit,
// or one whose write failed, removes its temporary file and leaves the target as it was. A device
// or pipe is written in place.
class AtomicFileWriter {
public:
    // Throws FileError when the temporary file cannot be made.
    explicit AtomicFileWriter(std::string name, PipeWrites pipe = PipeWrites::FailWhenFull);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Each throws FileError on a failed write; the writer is then spent and every later call
    // throws the same error.
    void Append(std::string_view bytes);
    void Commit();

private:
    void Flush();
    [[noreturn]] void Fail(int error);
    void Discard();

    std::string name_, target_;
    std::string temporary_; // empty when a device or pipe is written in place
    int fd_ = -1;
    int failure_ = 0;
    std::string pending_;
};

} // namespace taon
