#include <QApplication>
#include <QStandardPaths>

#include <clocale>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_line.h"
#include "app/interruption.h"
#include "ui/application_identity.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace taon {

namespace {

// The window; with a taon file given, it opens that file once it stands, as Open does.
int RunDesktop(int argc, char** argv, const std::optional<std::string>& file)
{
    QApplication application(argc, argv);
    SetApplicationIdentity();
    MainWindow window(DesktopDialogs(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    window.show();
    // The start file remembers the name, so it must not depend on today's working directory.
    if (file)
        window.OpenFile(std::filesystem::absolute(*file).string());
    return application.exec();
}

} // namespace

} // namespace taon

int main(int argc, char** argv)
{
    using namespace taon;
    // A file-size limit must fail the write (and be reported), not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty())
        return RunDesktop(argc, argv, std::nullopt);
    if (const std::optional<std::string> file = FileForTheWindow(args))
        return RunDesktop(argc, argv, file);

    std::setlocale(LC_ALL, "");
    const char localeSeparator = *std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    CatchInterruptions();
    return RunCommandLine(args, localeSeparator, std::cout, std::cerr, isatty(STDERR_FILENO) == 1);
}
