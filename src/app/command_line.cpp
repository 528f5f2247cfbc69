#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/interruption.h"
#include "app/subcommands.h"
#include "documents/quoted_name.h"
#include "model/errors.h"

namespace taon {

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
        // Arguments a subcommand does not know are reported by name, in our words.
        for (const auto& subcommand : subcommands)
            subcommand->Parser().allow_extras();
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

// "A, B and C".
std::string Listed(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k)
        text += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
    return text;
}

// What the subcommand cannot do without, e.g. "run needs INPUT.tao, --steps N and --output OUTPUT.tao".
std::string NeedsReason(const CLI::App& subcommand)
{
    std::vector<std::string> needed;
    for (const CLI::Option* option : subcommand.get_options())
        if (option->get_required())
            needed.push_back(option->get_positional() ? option->get_name()
                                                      : option->get_name() + " " + option->get_type_name());
    return subcommand.get_name() + " needs " + Listed(needed);
}

// The parser's refusal in the program's words.
std::string UsageReason(const CLI::ParseError& error, Subcommand* chosen)
{
    const std::string text = error.what();
    if (dynamic_cast<const CLI::RequiredError*>(&error) && chosen)
        return NeedsReason(chosen->Parser());
    // The parser raises this only for an option given last without its value; its text starts
    // with the option's name.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&error))
        return "missing value for " + text.substr(0, text.find(':'));
    return text;
}

} // namespace

void PrintUsage(std::ostream& out) { out << Parser().Usage(); }

std::optional<std::string> FileForTheWindow(const std::vector<std::string>& args)
{
    if (args.size() != 1 || args[0].empty() || args[0].starts_with("-") || Parser().IsSubcommand(args[0]))
        return std::nullopt;
    // A file, or a name that says it is one (a folder in it, the extension), is the window's, which
    // reports a missing one as Open does; any other word is taken for a mistyped command.
    const std::filesystem::path name(args[0]);
    std::string extension = name.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::error_code ignored;
    if (!std::filesystem::exists(name, ignored) && args[0].find('/') == std::string::npos && extension != ".tao")
        return std::nullopt;
    return args[0];
}

int RunCommandLine(const std::vector<std::string>& args, char localeSeparator, std::ostream& out, std::ostream& err,
                   bool errIsTerminal)
{
    Parser parser;
    Subcommand* chosen = nullptr;
    const auto refuse = [&](const std::string& reason) {
        err << "taltomerix3: " << reason << "\n\n" << parser.Usage();
        return ExitUsage;
    };
    try {
        if (args.empty())
            throw UsageError("a command is needed");
        if (IsHelpOption(args[0]) && args.size() > 1)
            throw UsageError(args[0] + " takes no arguments");
        if (args[0].starts_with("-") && !IsHelpOption(args[0]))
            throw UsageError("unknown option '" + EscapedText(args[0]) + "'");
        if (!args[0].starts_with("-") && !parser.IsSubcommand(args[0]))
            throw UsageError("unknown command '" + EscapedText(args[0]) + "'" +
                             (args.size() == 1 ? ", and no file of that name" : ""));
        for (const auto& subcommand : parser.subcommands)
            if (subcommand->Parser().get_name() == args[0])
                chosen = subcommand.get();
        // The parser takes the arguments last first.
        parser.program.parse(std::vector<std::string>(args.rbegin(), args.rend()));
        if (!chosen)
            throw UsageError("a command is needed");
        const std::vector<std::string> extra = chosen->Parser().remaining();
        if (!extra.empty())
            throw UsageError("unexpected argument '" + EscapedText(extra.front()) + "'");
        return chosen->Execute({out, err, localeSeparator, errIsTerminal});
    } catch (const CLI::CallForHelp&) {
        out << (chosen ? chosen->Parser().help("taltomerix3") : parser.Usage());
        return ExitOk;
    } catch (const CLI::ParseError& error) {
        return refuse(UsageReason(error, chosen));
    } catch (const UsageError& usage) {
        return refuse(usage.what());
    } catch (const TaonError& error) {
        // A signal that cut a wait on a pipe short, or a reader gone (SIGPIPE): the signal's doing.
        if (const int signal = InterruptingSignal()) {
            err << "Interrupted: " << error.what() << '\n';
            return InterruptedExitStatus(signal);
        }
        err << error.what() << '\n';
        return ExitFileError;
    }
}

} // namespace taon
