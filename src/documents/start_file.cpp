#include "documents/start_file.h"

#include <fstream>
#include <iterator>

#include "documents/atomic_file.h"
#include "model/errors.h"

std::optional<std::string> ReadStartFile(const std::string& startFilePath)
{
    std::ifstream file(startFilePath, std::ios::binary);
    if (!file.is_open())
        return std::nullopt;
    std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw FileError("Cannot read \"" + startFilePath + "\": the read failed");
    return content.substr(0, content.find_first_of(std::string{'\r', '\x1a'}));
}

void WriteStartFile(const std::string& startFilePath, const std::string& name)
{
    WriteFileAtomically(startFilePath, name);
}
