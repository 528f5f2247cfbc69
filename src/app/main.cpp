#include <QApplication>
#include <QStandardPaths>

#include <clocale>
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "ui/main_window.h"
#include "ui/user_dialogs.h"

namespace taon {

namespace {

int RunDesktop(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Taltomerix 3"));
    QApplication::setApplicationDisplayName(QStringLiteral("Taltomerix 3"));
    QApplication::setDesktopFileName(QStringLiteral("taltomerix3"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/taltomerix3.png")));
    MainWindow window(DesktopDialogs(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    window.show();
    return application.exec();
}

} // namespace

} // namespace taon

int main(int argc, char** argv)
{
    using namespace taon;
    // A file-size limit must fail the write (and be reported), not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc <= 1)
        return RunDesktop(argc, argv);

    std::setlocale(LC_ALL, "");
    const char localeSeparator = *std::localeconv()->decimal_point;
    std::setlocale(LC_NUMERIC, "C");
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, localeSeparator, std::cout, std::cerr);
}
