/*
 * Reads a text file in 64 KiB chunks into one string until a read comes up short, refusing content
 * beyond the limit.
 */
#include "documents/whole_file.h"

#include "documents/input_file.h"
#include "documents/quoted_name.h"
#include "model/errors.h"

namespace taon {

std::optional<std::string> TryReadWholeFile(const std::string& name)
{
    InputFile file(name);
    if (!file.IsOpen())
        return std::nullopt;
    std::string content;
    constexpr std::size_t Chunk = 65536;
    for (;;) {
        const std::size_t had = content.size();
        content.resize(had + Chunk);
        const std::size_t got = file.Read(content.data() + had, Chunk);
        content.resize(had + got);
        // Tested after each chunk, so an endless source is dropped within one chunk of the limit;
        // exactly 16 MiB still passes.
        if (content.size() > TextFileLimit)
            throw FileError("Cannot read " + QuotedName(name) + ": File too large (more than " +
                            std::to_string(TextFileLimit >> 20) + " MiB)");
        if (got < Chunk)
            return content;
    }
}

} // namespace taon
