/*
 * Turns an errno value into the C library's message text.
 */
#include "documents/system_reason.h"

#include <cstring>

namespace taon {

std::string SystemReason(int error) { return std::strerror(error); }

} // namespace taon
