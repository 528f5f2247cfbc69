// Bad input in the main window: its dt field, and the start file and taon file that start-up reads. Each gets the general error report with a clear
// text, the windows go on, and the state is what it should be after the failing step.
#include <gtest/gtest.h>

#include <cstring>

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "bad_texts.h"
#include "documents/taon_file.h"
#include "document_commands_fixture.h"
#include "taon_fixtures.h"
#include "ui/main_window.h"

namespace taon {

namespace {

// Leaves an edit as the user does, by moving the focus on.
void LeaveEdit(QWidget& edit)
{
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&edit, &focusOut);
}


// ---- The main window's dt field ----

class MainWindowInput : public testing::Test {
protected:
    QTemporaryDir config;
    FakeDialogs dialogs;
};

TEST_F(MainWindowInput, DtFieldRefusesEveryBadTextAndKeepsDt)
{
    MainWindow window(dialogs, config.path());
    for (const char* pattern : BadTexts) {
        const std::string text = WithWrongSeparator(pattern, window.DecimalSeparator());
        SCOPED_TRACE(text);
        dialogs.errors.clear();
        window.Widgets().bottomPanel->Widgets().editDt->setText(QString::fromStdString(text));
        LeaveEdit(*window.Widgets().bottomPanel->Widgets().editDt);
        EXPECT_EQ(dialogs.errors, std::vector<QString>{ConversionMessage(text)});
        EXPECT_EQ(window.Document().State().taons.Dt, 0.0001L);
    }
    // A good value afterwards is taken: the field still works.
    dialogs.errors.clear();
    window.Widgets().bottomPanel->Widgets().editDt->setText(QStringLiteral("0") + QChar(window.DecimalSeparator()) + QStringLiteral("5"));
    LeaveEdit(*window.Widgets().bottomPanel->Widgets().editDt);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(window.Document().State().taons.Dt, 0.5L);
}

// ---- Start-up with bad start files and taon files ----

struct StartCase {
    const char* what;
    std::function<void(const QString& folder)> prepare; // writes the start file and what it names
    bool spiral;                                       // else the easy square or the named file
    const char* error;                                 // part of the one error report, or none
    bool loadsTheFile = false;                         // its dt and annihilation distance are in force
};

void WriteStart(const QString& folder, const std::string& content)
{
    PutFileBytes((folder + QStringLiteral("/Start.048")).toStdString(), content);
}

// A taon file next to the start file, with the given bytes, and the start file naming it.
std::function<void(const QString&)> StartNaming(const std::string& bytes)
{
    return [bytes](const QString& folder) {
        const std::string name = (folder + QStringLiteral("/named.tao")).toStdString();
        PutFileBytes(name, bytes);
        WriteStart(folder, name);
    };
}

const StartCase StartCases[] = {
    {"empty start file", [](const QString& f) { WriteStart(f, ""); }, true, nullptr},
    {"line feed only", [](const QString& f) { WriteStart(f, "\n"); }, false, nullptr},
    {"binary bytes", [](const QString& f) { WriteStart(f, std::string("\x01\xff\x7f\0zz", 6)); }, false, nullptr},
    {"very long name", [](const QString& f) { WriteStart(f, std::string(1 << 20, 'n')); }, false, nullptr},
    {"start file is a folder", [](const QString& f) { QDir(f).mkdir(QStringLiteral("Start.048")); }, true,
     "Is a directory"},
    {"names a short taon file", StartNaming(fixtures::EasySquareFileBytes().substr(0, 3000)), true, "Read beyond end of file"},
    {"names an empty taon file", StartNaming(""), true, "Read beyond end of file"},
    {"names a folder", [](const QString& f) { WriteStart(f, f.toStdString()); }, false, nullptr},
    {"names a long taon file", StartNaming(fixtures::EasySquareFileBytes() + std::string(5000, '\xee')), false, nullptr,
     true},
    {"names random bytes", StartNaming(std::string(TaonRecordSize, '\x9c')), false, nullptr, true},
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.what; }

class BadStart : public MainWindowInput, public testing::WithParamInterface<StartCase> {};

TEST_P(BadStart, StartUpReportsAtMostOneErrorAndEndsIdle)
{
    GetParam().prepare(config.path());
    MainWindow window(dialogs, config.path());
    const TaonState& taons = window.Document().State().taons;
    const SessionState& session = window.Document().State().session;
    window.show(); // a start-up fault is reported over the shown window
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(20);
    if (GetParam().error) {
        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].contains(QString::fromLatin1(GetParam().error))) << dialogs.errors[0].toStdString();
    } else {
        EXPECT_TRUE(dialogs.errors.empty()) << dialogs.errors[0].toStdString();
    }
    EXPECT_EQ(session.SpiralMode, GetParam().spiral);
    EXPECT_EQ(window.Widgets().bottomPanel->Widgets().go->isEnabled(), !GetParam().spiral);
    EXPECT_TRUE(session.Idle);
    // A loaded file's own values, bit for bit, whatever they are; else the defaults.
    TaonState expected;
    expected.Dt = 0.0001L;
    expected.AnnDistance = 0.01L;
    if (GetParam().loadsTheFile) {
        TaonFileRecord record{};
        ReadTaonFile((config.path() + QStringLiteral("/named.tao")).toStdString(), record);
        PicturePoints points;
        LoadSnapshot(record, expected, points);
    }
    constexpr std::size_t ExtendedBytes = 10;
    EXPECT_EQ(std::memcmp(&taons.Dt, &expected.Dt, ExtendedBytes), 0);
    EXPECT_EQ(std::memcmp(&taons.AnnDistance, &expected.AnnDistance, ExtendedBytes), 0);
    window.RedrawWindow(); // the picture draws whatever was loaded
}

INSTANTIATE_TEST_SUITE_P(Cases, BadStart, testing::ValuesIn(StartCases));

} // namespace

} // namespace taon
