#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace CLI {
class App;
class Option;
}

namespace taon {

// Where a headless subcommand writes, and how it may talk to the person at the terminal.
struct Console {
    std::ostream& out;
    std::ostream& err;
    // The decimal separator of the user's locale.
    char localeSeparator = '.';
    // Standard error is a terminal: a long run may show its progress there.
    bool errIsTerminal = false;
};

// Arguments that do not make a valid command; the usage is printed with the reason.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One headless subcommand of the program: it declares its own options on the parser, and runs
// once the whole command line has been parsed.
class Subcommand {
public:
    virtual ~Subcommand() = default;

    // Its line or lines in the program's general usage, each starting with "  taltomerix3".
    virtual std::string Synopsis() const = 0;
    // The parser of this subcommand, as declared on the program's parser.
    virtual CLI::App& Parser() = 0;
    // Returns the exit status; throws UsageError, or TaonError for a file or arithmetic failure.
    virtual int Execute(const Console& console) = 0;
};

} // namespace taon
