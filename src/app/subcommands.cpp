/*
 * Builds the subcommands, handing each the program's parser. The caller owns them and must keep
 * them alive until parsing and execution are over, because options write into members of these
 * objects, as those of SweepCommand do.
 */
#include "app/subcommands.h"

#include "app/accuracy_command.h"
#include "app/examples_command.h"
#include "app/list_command.h"
#include "app/render_command.h"
#include "app/run_command.h"
#include "app/sweep_command.h"

namespace taon {

std::vector<std::unique_ptr<Subcommand>> DeclareSubcommands(CLI::App& program)
{
    std::vector<std::unique_ptr<Subcommand>> subcommands;
    subcommands.push_back(std::make_unique<RunCommand>(program));
    subcommands.push_back(std::make_unique<RenderCommand>(program));
    subcommands.push_back(std::make_unique<AccuracyCommand>(program));
    subcommands.push_back(std::make_unique<ListCommand>(program));
    subcommands.push_back(std::make_unique<ExamplesCommand>(program));
    subcommands.push_back(std::make_unique<SweepCommand>(program));
    return subcommands;
}

} // namespace taon
