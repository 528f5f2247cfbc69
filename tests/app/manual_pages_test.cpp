/*
 * Checks the manual pages against the command line parser, so that an option or command cannot be
 * added or reworded without its page. Both tests declare the subcommands on a fresh CLI::App, read
 * names and descriptions back from the parser, and look for them as exact troff fragments in a
 * page that PageWords has stripped of escapes. The descriptions must therefore match word for word
 * and stay on one line in the page.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <filesystem>
#include <regex>
#include <string>

#include "app/subcommands.h"
#include "taon_fixtures.h"

namespace taon {
namespace {

const std::filesystem::path pagesFolder = TALTOMERIX_MANUAL_PAGES_DIR;

// A page's troff with the font changes and escapes that are not words undone, so that it reads
// as the help text it came from.
std::string PageWords(const std::string& page)
{
    const std::string troff = fixtures::ReadBytes(pagesFolder / page);
    // The inner replacement drops \fB, \fI, \fR, \fP and the spacing escapes, the outer one turns
    // \- into a plain hyphen: "\fB\-\-steps\fR" becomes "--steps".
    return std::regex_replace(std::regex_replace(troff, std::regex(R"(\\f[BIRP]|\\[,/&%])"), ""),
                              std::regex(R"(\\-)"), "-");
}

TEST(ManualPages, EachCommandsPageHasAnEntryForEachOfItsOptions)
{
    CLI::App program;
    const auto subcommands = DeclareSubcommands(program);
    // With an empty list the loop below would pass without checking a page.
    ASSERT_FALSE(subcommands.empty());
    for (const auto& subcommand : subcommands) {
        const std::string name = subcommand->Parser().get_name();
        const std::string page = PageWords("taltomerix3-" + name + ".1");
        EXPECT_NE(page.find(".SH NAME\ntaltomerix3-" + name + " - "), std::string::npos) << page;
        for (const CLI::Option* option : subcommand->Parser().get_options()) {
            // As the help prints them: "-q,--quiet", "--steps", "INPUT.tao"; hidden ones have none.
            const std::string names = option->get_name(false, true);
            if (names.empty())
                continue;
            EXPECT_NE(page.find(".TP\n" + names), std::string::npos) << names << " in the page of " << name;
            EXPECT_NE(page.find(option->get_description()), std::string::npos)
                << option->get_description() << " in the page of " << name;
        }
    }
}

TEST(ManualPages, TheProgramsPageListsEveryCommandAndItsPage)
{
    CLI::App program;
    const std::string page = PageWords("taltomerix3.1");
    for (const auto& subcommand : DeclareSubcommands(program)) {
        const std::string name = subcommand->Parser().get_name();
        EXPECT_NE(page.find(".B taltomerix3 " + name + "\n"), std::string::npos) << name << " in the synopsis";
        // The line end after the name keeps one command from matching another that merely starts
        // with the same letters.
        EXPECT_NE(page.find(".TP\n.B " + name + "\n" + subcommand->Parser().get_description()), std::string::npos)
            << name << " in the commands";
        EXPECT_NE(page.find(".BR taltomerix3-" + name + " (1)"), std::string::npos) << name << "'s page";
    }
}

} // namespace
} // namespace taon
