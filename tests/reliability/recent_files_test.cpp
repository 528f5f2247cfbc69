// Two windows, of two processes, sharing one configuration folder: each change of the recent
// files reads what the other wrote, so neither drops the other's entries.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fake_dialogs.h"
#include "taon_fixtures.h"
#include "ui/main_window.h"
#include "ui/recent_files.h"

namespace taon {

namespace {

// The built program's window, offscreen, with the configuration folder of XDG_CONFIG_HOME, opens
// the file and is ended once the recent files the window sees list it first.
void AnotherProcessOpens(const QString& configHome, const std::string& file, MainWindow& window)
{
    QProcess other;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    other.setProcessEnvironment(environment);
    other.start(QStringLiteral(TALTOMERIX3_BINARY), {QString::fromStdString(file)});
    ASSERT_TRUE(other.waitForStarted());
    const QString noted = QString::fromStdString(file);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window.Recent().Files().value(0) != noted && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    other.kill();
    other.waitForFinished();
}

TEST(RecentFilesOfTwoProcesses, AreMergedNewestFirstAndEightKept)
{
    QTemporaryDir home;
    std::vector<std::string> files;
    QStringList names;
    for (int k = 1; k <= 10; ++k) {
        files.push_back((home.path() + QStringLiteral("/f%1.tao").arg(k)).toStdString());
        names.prepend(QString::fromStdString(files.back()));
        fixtures::WriteBytes(files.back(), fixtures::EasySquareFileBytes());
    }
    FakeDialogs dialogs;
    MainWindow window(dialogs, home.path() + QStringLiteral("/Taltomerix 3"));
    window.OpenFile(files[0]);
    AnotherProcessOpens(home.path(), files[1], window);
    window.OpenFile(files[2]);
    EXPECT_EQ(window.Recent().Files(), names.mid(7)); // f3, f2 (the other's), f1

    for (std::size_t k = 3; k < files.size(); ++k)
        window.OpenFile(files[k]);
    EXPECT_EQ(window.Recent().Files(), names.mid(0, RecentFiles::Kept));
    EXPECT_TRUE(dialogs.errors.empty());
}

} // namespace

} // namespace taon
