#pragma once

#include <string>
#include <string_view>

namespace taon {

// How a device or pipe written in place takes bytes it cannot take yet (a FIFO whose reader is
// slow, or has not opened it yet). The window must never freeze on it, so it fails at once; a
// command line writing into a pipeline waits for the reader, as every command line program does.
// A signal the program catches cuts such a wait short: the write fails with EINTR.
enum class PipeWrites { FailWhenFull, WaitWhenFull };

// Writes the bytes to a temporary file beside the target, flushes it to the disk and renames it
// over the target. On any failure the target keeps its old content, the temporary file is
// removed, and a FileError names the file and the reason (I/O error 101 when the disk is full).
// An existing file that the process may not write is refused, as truncating it would be; an
// existing device or pipe is not replaced but written in place; a folder, or a name that ends in a
// slash, is refused as one ("Is a directory"). A symbolic link is followed, even to a file that is
// not there yet, and stays a link.
void WriteFileAtomically(const std::string& name, std::string_view bytes, PipeWrites pipe = PipeWrites::FailWhenFull);

} // namespace taon
