#pragma once

#include <optional>
#include <string>

namespace taon {

// The commentary of a taon file: its name with the last four characters replaced by ".txt" (a
// name of fewer than four loses nothing). A UTF-8 name loses four characters, not four bytes.
std::string CommentName(const std::string& taonFileName);

// The commentary's text with every line end (CR LF, CR or LF) turned into LF; nullopt when the
// file cannot be opened; FileError when it opens but cannot be read.
std::optional<std::string> TryReadCommentary(const std::string& name);

// Writes the text with CR LF between lines, atomically. Refuses (FileError) to write over
// taonFileName itself, which a taon file named like its own commentary would otherwise cause.
void WriteCommentary(const std::string& name, const std::string& text, const std::string& taonFileName);

} // namespace taon
