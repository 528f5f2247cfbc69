#pragma once

#include <optional>
#include <string>

namespace taon {

// The start file remembers the last taon file as one line without a line end.

// The name stored in the start file: its bytes up to the first carriage return, character 26 or
// the end. A line feed is an ordinary character. nullopt when the file cannot be opened;
// FileError when it opens but cannot be read.
std::optional<std::string> ReadStartFile(const std::string& startFilePath);

// Replaces the start file's content by exactly the name, atomically (FileError on failure).
void WriteStartFile(const std::string& startFilePath, const std::string& name);

} // namespace taon
