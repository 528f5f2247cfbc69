#pragma once

#include <string>
#include <string_view>

namespace taon {

// Writes the bytes to a temporary file beside the target, flushes it to the disk and renames it
// over the target. On any failure the target keeps its old content, the temporary file is
// removed, and a FileError names the file and the reason (I/O error 101 when the disk is full).
// An existing file that the process may not write is refused, as truncating it would be; an
// existing device or pipe is not replaced but written in place, without waiting for it.
void WriteFileAtomically(const std::string& name, std::string_view bytes);

} // namespace taon
