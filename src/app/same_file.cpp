/*
 * Decides whether two arguments reach one file, asking the file system first and comparing
 * spellings only when that gives no answer.
 */
#include "app/same_file.h"

#include <filesystem>
#include <system_error>

#include "app/subcommand.h"
#include "documents/quoted_name.h"

namespace taon {

namespace fs = std::filesystem;

namespace {

fs::path NormalAbsolute(const std::string& name)
{
    std::error_code ignored;
    // Works on the text alone: "a/../b.csv" and "b.csv" become equal, but links are not followed.
    return fs::absolute(name, ignored).lexically_normal();
}

} // namespace

bool NameTheSameFile(const std::string& one, const std::string& other)
{
    std::error_code error;
    if (fs::exists(one, error) && fs::exists(other, error)) {
        const bool same = fs::equivalent(one, other, error);
        // A failed comparison is no verdict; it falls through to the names.
        if (!error)
            return same;
    }
    return NormalAbsolute(one) == NormalAbsolute(other);
}

void RefuseTheSameFile(const std::string& oneArgument, const std::string& one, const std::string& otherArgument,
                       const std::string& other)
{
    if (NameTheSameFile(one, other))
        throw UsageError(oneArgument + " and " + otherArgument + " name the same file ('" + EscapedText(one) +
                         "' and '" + EscapedText(other) + "')");
}

} // namespace taon
