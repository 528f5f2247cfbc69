#pragma once

#include <stdexcept>
#include <string>

namespace taon {

// Every failure that reaches the user derives from this; its text is what the user sees.
class TaonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Invalid operation, division by zero or overflow in the model's arithmetic.
class FloatError : public TaonError {
public:
    using TaonError::TaonError;
};

// A text that does not convert to a number.
class ConversionError : public TaonError {
public:
    using TaonError::TaonError;
};

// A checked file step that failed. ioCode is 100 (read beyond end of file), 101 (disk full) or 0.
class FileError : public TaonError {
public:
    FileError(const std::string& message, int ioCode = 0) : TaonError(message), ioCode_(ioCode) {}
    int IoCode() const { return ioCode_; }

private:
    int ioCode_;
};

} // namespace taon
