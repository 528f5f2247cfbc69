/*
 * Stores the remembered name as bare bytes and reads it back up to a terminator.
 */
#include "documents/start_file.h"

#include "documents/atomic_file.h"
#include "documents/whole_file.h"

namespace taon {

std::optional<std::string> ReadStartFile(const std::string& startFilePath)
{
    const std::optional<std::string> content = TryReadWholeFile(startFilePath);
    if (!content)
        return std::nullopt;
    // With no terminator, npos makes substr keep everything.
    return content->substr(0, content->find_first_of(std::string{'\r', '\x1a'}));
}

void WriteStartFile(const std::string& startFilePath, const std::string& name)
{
    WriteFileAtomically(startFilePath, name);
}

} // namespace taon
