#pragma once

#include <cstddef>
#include <string>

namespace taon {

// A file opened for reading that never makes the program wait: it is opened without blocking,
// and only a regular file or a device is kept open. A FIFO, a socket or a folder counts as a file
// that cannot be opened (a FIFO would wait for a writer for ever, a folder holds no bytes). A
// device is read without blocking too: one that has nothing to give at once fails to be read.
class InputFile {
public:
    explicit InputFile(const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // Why the file could not be opened, as a sentence fragment ("No such file or directory").
    const std::string& OpenFailure() const { return openFailure_; }

    // Reads until the buffer is full or the file ends; the number of bytes read. FileError, with
    // the system's reason, when a read fails.
    std::size_t Read(void* buffer, std::size_t size);

private:
    std::string name_;
    int fd_ = -1;
    std::string openFailure_;
};

} // namespace taon
