#pragma once

#include <string>

namespace taon {

// The system's reason for errno, as a sentence fragment ("No such file or directory").
std::string SystemReason(int error);

} // namespace taon
