/*
 * Derives the name of the text file that goes with a taon file, and reads and writes that text.
 * Names are cut by UTF-8 characters when the whole name decodes, otherwise by bytes. Text is held
 * with LF line ends and stored with CR LF, so the reader and the writer convert in opposite
 * directions. Writing goes through the atomic file writer, after a check that the target is not
 * the taon file.
 */
#include "documents/commentary.h"

#include <filesystem>

#include "documents/atomic_file.h"
#include "documents/whole_file.h"
#include "documents/quoted_name.h"
#include "model/errors.h"

namespace taon {

namespace {

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const std::string& bytes)
{
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The high bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte such as 0x80 matches no pattern and gives 0.
        const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x06 ? 2 : (lead >> 4) == 0x0E ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > bytes.size())
            return false;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by length; a smaller code is an overlong form: 0xC0 0x80 decodes to 0, below
        // 0x80.
        constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Where the last n characters of the name begin: characters of UTF-8 when the name is UTF-8 (as
// the window writes names), else bytes.
std::size_t StartOfLastCharacters(const std::string& name, std::size_t n)
{
    if (!IsUtf8(name))
        return name.size() >= n ? name.size() - n : name.size();
    std::size_t start = name.size();
    std::size_t found = 0;
    while (found < n && start > 0) {
        --start;
        // Continuation bytes are stepped over without counting, so the cut lands on the first byte
        // of a character.
        if ((static_cast<unsigned char>(name[start]) & 0xC0) != 0x80)
            ++found;
    }
    return found == n ? start : name.size();
}

} // namespace

std::string CommentName(const std::string& taonFileName)
{
    // "ring.tao" is cut at 4 and gives "ring.txt"; "abc" is too short to cut and gives "abc.txt".
    return taonFileName.substr(0, StartOfLastCharacters(taonFileName, 4)) + ".txt";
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
            // The LF of a CR LF pair is skipped, or the pair would become two line ends.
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
    // Comparing the names catches a taon file that does not exist yet; equivalent also catches
    // another spelling or a link to the same file, and returns false on an error.
    if (name == taonFileName || std::filesystem::equivalent(name, taonFileName, ignored))
        throw FileError("Cannot write the commentary " + QuotedName(name) +
                        ": it would replace the taon file of the same name");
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
