#include "documents/commentary.h"

#include <filesystem>

#include "documents/atomic_file.h"
#include "documents/whole_file.h"
#include "model/errors.h"

namespace taon {

std::string CommentName(const std::string& taonFileName)
{
    const std::size_t keep = taonFileName.size() >= 4 ? taonFileName.size() - 4 : taonFileName.size();
    return taonFileName.substr(0, keep) + ".txt";
}

std::optional<std::string> TryReadCommentary(const std::string& name)
{
    const std::optional<std::string> content = TryReadWholeFile(name);
    if (!content)
        return std::nullopt;
    const std::string& raw = *content;
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r') {
            text += '\n';
            if (i + 1 < raw.size() && raw[i + 1] == '\n')
                ++i;
        } else {
            text += raw[i];
        }
    }
    return text;
}

void WriteCommentary(const std::string& name, const std::string& text, const std::string& taonFileName)
{
    std::error_code ignored;
    if (name == taonFileName || std::filesystem::equivalent(name, taonFileName, ignored))
        throw FileError("Cannot write the commentary \"" + name +
                        "\": it would replace the taon file of the same name");
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    WriteFileAtomically(name, bytes);
}

} // namespace taon
