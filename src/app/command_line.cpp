#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <ostream>

#include "app/subcommands.h"
#include "model/errors.h"

namespace {

// The program's parser with every subcommand declared on it.
struct Parser {
    CLI::App program{"Taltomerix 3: a small ensemble of taons under five pairwise laws.", "taltomerix3"};
    std::vector<std::unique_ptr<Subcommand>> subcommands;

    Parser()
    {
        // A repeated option takes its last value, as the shell's conventions have it.
        program.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        program.require_subcommand(1);
        subcommands = DeclareSubcommands(program);
    }

    bool IsSubcommand(const std::string& name) const
    {
        for (const auto& subcommand : subcommands)
            if (subcommand->Parser().get_name() == name)
                return true;
        return false;
    }

    std::string Usage() const
    {
        std::string usage = "Usage:\n"
                            "  taltomerix3 [FILE.tao]           open the desktop window, with FILE when given\n";
        for (const auto& subcommand : subcommands)
            usage += subcommand->Synopsis();
        usage += "  taltomerix3 COMMAND --help       print the options of one command\n"
                 "  taltomerix3 --help               print this text\n";
        return usage;
    }
};

bool IsHelpOption(const std::string& arg) { return arg == "--help" || arg == "-h"; }

} // namespace

void PrintUsage(std::ostream& out) { out << Parser().Usage(); }

std::optional<std::string> FileForTheWindow(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty() || args[0].starts_with("-") || Parser().IsSubcommand(args[0]))
        return std::nullopt;
    return args[0];
}

int RunCommandLine(const std::vector<std::string>& args, char localeSeparator, std::ostream& out, std::ostream& err,
                   bool errIsTerminal)
{
    Parser parser;
    try {
        if (args.empty())
            throw UsageError("a command is needed");
        if (IsHelpOption(args[0]) && args.size() > 1)
            throw UsageError(args[0] + " takes no arguments");
        if (args[0].starts_with("-") && !IsHelpOption(args[0]))
            throw UsageError("unknown option '" + args[0] + "'");
        if (!args[0].starts_with("-") && !parser.IsSubcommand(args[0]))
            throw UsageError("unknown command '" + args[0] + "'");
        // The parser takes the arguments last first.
        parser.program.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        for (const auto& subcommand : parser.subcommands)
            if (subcommand->Parser().parsed())
                return subcommand->Execute({out, err, localeSeparator, errIsTerminal});
        throw UsageError("a command is needed");
    } catch (const CLI::CallForHelp&) {
        // The help of the program or of the subcommand whose --help was given.
        for (const auto& subcommand : parser.subcommands)
            if (subcommand->Parser().parsed()) {
                out << subcommand->Parser().help("taltomerix3");
                return ExitOk;
            }
        out << parser.Usage();
        return ExitOk;
    } catch (const CLI::ParseError& error) {
        err << "taltomerix3: " << error.what() << "\n\n" << parser.Usage();
        return ExitUsage;
    } catch (const UsageError& usage) {
        err << "taltomerix3: " << usage.what() << "\n\n" << parser.Usage();
        return ExitUsage;
    } catch (const TaonError& error) {
        err << error.what() << '\n';
        return ExitFileError;
    }
}
