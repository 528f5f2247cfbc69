#pragma once

#include <string>

namespace taon {

// The two names reach the same file: the same file on the disk when both exist (whatever the
// spelling: a link, "./", "..", an absolute name), else the same absolute name once normalised.
bool NameTheSameFile(const std::string& one, const std::string& other);

// Throws UsageError saying which two arguments name the same file, when they do.
void RefuseTheSameFile(const std::string& oneArgument, const std::string& one, const std::string& otherArgument,
                       const std::string& other);

} // namespace taon
