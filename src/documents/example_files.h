#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace taon {

// The example files as installed: PREFIX/share/taltomerix3/examples beside PREFIX/bin, or the
// examples folder of the build tree beside src/ when the program runs from its build.

// The folder that holds the running program.
std::filesystem::path ProgramFolder();

// The examples folder for a program in programFolder; empty when there is none.
std::filesystem::path ExamplesFolder(const std::filesystem::path& programFolder);

struct ExampleFile {
    std::filesystem::path taonFile;
    std::string title;      // the first line of its commentary, or its name when it has none
    std::string commentary; // the whole commentary, with LF line ends; empty when it has none
};

// The examples in the folder, by name.
std::vector<ExampleFile> ListExampleFiles(const std::filesystem::path& folder);

} // namespace taon
