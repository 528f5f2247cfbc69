#include <QApplication>
#include <QStandardPaths>

#include <clocale>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <unistd.h>
#include <vector>

#include "app/checked_output.h"
#include "app/command_line.h"
#include "app/exit_status.h"
#include "app/interruption.h"
#include "documents/quoted_name.h"
#include "ui/application_identity.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace taon {

namespace {

// Qt's notes while the application starts, held back: with no display to reach, its fatal
// message (which advises reinstalling) would end the program with an abort.
std::vector<std::pair<QtMsgType, QString>> startNotes;

void HoldStartNote(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtFatalMsg) {
        startNotes.emplace_back(type, message);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    std::cerr << "taltomerix3: The window cannot open: no display could be reached ("
              << (display && *display ? "DISPLAY is " + QuotedName(display) : std::string("DISPLAY is not set"))
              << "). The commands of taltomerix3 --help need none.\n";
    std::_Exit(ExitFileError);
}

// The window; with a taon file given, it opens that file once it stands, as Open does.
int RunDesktop(int argc, char** argv, const std::optional<std::string>& file)
{
    const QtMessageHandler qtMessages = qInstallMessageHandler(HoldStartNote);
    QApplication application(argc, argv);
    qInstallMessageHandler(qtMessages);
    for (const auto& [type, message] : startNotes)
        qt_message_output(type, QMessageLogContext(), message);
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
    // A locale whose decimal point takes more than one byte cannot be the listing's: a full stop.
    const std::string_view point = std::localeconv()->decimal_point;
    const char localeSeparator = point.size() == 1 ? point[0] : '.';
    std::setlocale(LC_NUMERIC, "C");
    CatchInterruptions();
    CheckedOutput out(STDOUT_FILENO);
    const int status = RunCommandLine(args, localeSeparator, out, std::cerr, isatty(STDERR_FILENO) == 1);
    return out.Finish(status, std::cerr);
}
