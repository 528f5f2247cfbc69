/*
 * Locates the installed or built examples from the running program's own path and lists them with
 * their titles. ProgramFolder feeds ExamplesFolder, whose result is meant for ListExampleFiles.
 * Failures along the way are not thrown: an unknown program path gives an empty folder, and a
 * folder that cannot be opened gives an empty list.
 */
#include "documents/example_files.h"

#include <algorithm>

#include "documents/commentary.h"
#include "model/errors.h"

namespace taon {

std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

std::filesystem::path ExamplesFolder(const std::filesystem::path& programFolder)
{
    if (programFolder.empty())
        return {};
    // The installed layout is tried before the build tree, and weakly_canonical then removes the
    // ".." from the result.
    for (const auto& candidate :
         {programFolder / ".." / "share" / "taltomerix3" / "examples", programFolder / ".." / "examples"}) {
        std::error_code error;
        if (std::filesystem::is_directory(candidate, error))
            return std::filesystem::weakly_canonical(candidate, error);
    }
    return {};
}

std::vector<ExampleFile> ListExampleFiles(const std::filesystem::path& folder)
{
    std::vector<ExampleFile> examples;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() != ".tao" || !entry.is_regular_file(error))
            continue;
        // The title starts as the file name without its extension and stays so unless a commentary
        // with text is found.
        ExampleFile example{entry.path(), entry.path().stem().string(), {}};
        try {
            auto commentary = TryReadCommentary(CommentName(entry.path().string()));
            if (commentary && !commentary->empty()) {
                // Without a line feed, find gives npos and the whole text becomes the title. The
                // title is copied before the text is moved away.
                example.title = commentary->substr(0, commentary->find('\n'));
                example.commentary = std::move(*commentary);
            }
        } catch (const TaonError&) {
            // An unreadable commentary leaves the name as the title.
        }
        examples.push_back(std::move(example));
    }
    // Directory iteration has no defined order, so sorting keeps the list the same from run to
    // run.
    std::sort(examples.begin(), examples.end(),
              [](const ExampleFile& a, const ExampleFile& b) { return a.taonFile < b.taonFile; });
    return examples;
}

} // namespace taon
