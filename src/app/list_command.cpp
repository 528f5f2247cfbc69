/*
 * Prints a taon file as a table. The constructor binds the options to fields, the parser fills
 * those, and Execute then turns them into values, loads the file and writes it cell by cell to the
 * console's output.
 */
#include "app/list_command.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "app/exit_status.h"
#include "app/option_values.h"
#include "documents/run_input.h"
#include "model/listing_text.h"

namespace taon {

ListCommand::ListCommand(CLI::App& program)
    : parser_(*program.add_subcommand("list", "Print the listing of FILE.tao as the window shows it, tab-separated."))
{
    AddFileOption(parser_, "FILE.tao", file_, "The taon file to list")->required()->type_name("");
    parser_.add_flag("--velocities", velocities_, "List the velocities in place of the positions");
    separatorOption_ = parser_.add_option("--decimal-separator", separator_, "The decimal separator (the locale's unless given)")
        ->type_name("C");
    parser_.footer("Prints 49 lines: the header row, then one row per slot; an absent slot shows only its number.");
}

std::string ListCommand::Synopsis() const
{
    return "  taltomerix3 list FILE.tao [--velocities] [--decimal-separator C]\n"
           "                                   print the listing of FILE, tab-separated\n";
}

int ListCommand::Execute(const Console& console)
{
    // Settled before the file is read, so a wrong separator is reported without loading anything.
    // count() tells a given option from an absent one, for which the locale's separator is taken.
    const char separator = separatorOption_->count() ? SeparatorOption(separator_) : console.localeSeparator;
    TaonFileRecord record{};
    PicturePoints points;
    const TaonState state = LoadRunInput(file_, std::nullopt, record, points);
    for (int row = 0; row < ListingRows; ++row) {
        // The tab goes before each cell but the first, so no row ends in one.
        for (int column = 0; column < ListingColumns; ++column)
            console.out << (column ? "\t" : "") << ListingCell(state, ListedValuesFor(velocities_), column, row, separator);
        console.out << '\n';
    }
    return ExitOk;
}

} // namespace taon
