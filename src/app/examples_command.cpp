/*
 * Finds the examples folder from the program's own folder and prints each example's name and
 * title; a folder that is not found ends in a FileError.
 */
#include "app/examples_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <ostream>

#include "app/exit_status.h"
#include "documents/example_files.h"
#include "model/errors.h"

namespace taon {

ExamplesCommand::ExamplesCommand(CLI::App& program)
    : parser_(*program.add_subcommand("examples", "List the example configurations shipped with the program."))
{
    parser_.footer("Open one in the window with: taltomerix3 FOLDER/NAME.tao");
}

std::string ExamplesCommand::Synopsis() const
{
    return "  taltomerix3 examples             list the examples shipped with the program\n";
}

int ExamplesCommand::Execute(const Console& console)
{
    const std::filesystem::path folder = ExamplesFolder(ProgramFolder());
    if (folder.empty())
        throw FileError("No examples folder was found beside the program.");
    console.out << "Examples in " << folder.string() << ":\n";
    for (const ExampleFile& example : ListExampleFiles(folder)) {
        char line[512];
        // Names are padded to 18 characters so that the titles line up. The temporary path from
        // stem() lives until the call ends, which keeps its c_str() valid.
        std::snprintf(line, sizeof line, "  %-18s %s\n", example.taonFile.stem().c_str(), example.title.c_str());
        console.out << line;
    }
    return ExitOk;
}

} // namespace taon
