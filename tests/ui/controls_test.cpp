/*
 * Drives the window's controls with simulated key presses and focus changes, and checks what they
 * do to the Dt in force, to the run and to the reports. The dialogs are fakes that keep each
 * message in a list, so a test reads a report there instead of waiting on a box. The fixtures that
 * type show the window and wait until it is active, because Qt moves the keyboard focus only
 * within an active window. The help file and error report tests work without a window.
 */
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <stdexcept>

#include "ui/error_report.h"
#include "ui/help_commands.h"
#include "ui/run_controller.h"
#include "window_fixture.h"

namespace taon {

namespace {

using DtFieldTest = WindowTest;

TEST_F(DtFieldTest, TypedLettersAreKeptOutAndLeavingTheFieldPutsTheValueInForce)
{
    StartWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QLineEdit* dt = Panel().editDt;
    dt->setFocus();
    dt->selectAll();
    // The x and the a are dropped and the comma stays, so six keys leave "0,05"; selectAll made
    // the first key replace the old text.
    QTest::keyClicks(dt, "0x,0a5");
    const QString sep(QChar(Window().DecimalSeparator()));
    EXPECT_EQ(dt->text(), "0,05");
    // Written with the window's own separator, so that the text parses wherever the test runs.
    dt->setText("0" + sep + "05");
    EXPECT_EQ(Taons().Dt, 0.0001L); // not yet in force
    // Moving the focus away is what commits the text: until then Dt is still 0.0001.
    Panel().laws[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(Taons().Dt, 0.05L);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(DtFieldTest, ABadNumberIsReportedAndDtStays)
{
    StartWindow().show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    Panel().editDt->setFocus();
    // setText enters the text whole, with no key presses to filter, so the bad number is met only
    // when the focus leaves.
    Panel().editDt->setText("1-2");
    Panel().laws[1]->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'1-2' is not a valid floating point value");
    EXPECT_EQ(Taons().Dt, 0.0001L);
}

TEST(HelpCommands, AMissingHelpFileIsNamedAndAPresentOneIsOpened)
{
    FakeDialogs dialogs;
    std::vector<QUrl> opened;
    // Only records the address, so no outside program starts and the test can see what would have
    // been opened.
    const UrlOpener open = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    QTemporaryDir folder;
    const QString previous = QDir::currentPath();
    // The empty temporary folder becomes the current one, so the first call finds no help file and
    // the second finds the one created below.
    QDir::setCurrent(folder.path());
    OpenHelpFile(RussianHelpFile, dialogs, nullptr, open);
    ASSERT_EQ(dialogs.informations.size(), 1u);
    EXPECT_TRUE(dialogs.informations[0].contains("Qorvubru.hlp"));
    EXPECT_TRUE(opened.empty());

    QFile help(folder.filePath(PolandHelpFile));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    OpenHelpFile(PolandHelpFile, dialogs, nullptr, open);
    // Restored ahead of the ASSERT below, whose failure would otherwise leave the process in a
    // folder about to be deleted.
    QDir::setCurrent(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(QFileInfo(help).absoluteFilePath()));
    EXPECT_EQ(dialogs.informations.size(), 1u);
}

// A report box during which the fault happens again, as a timer would make it.
class ReenteringDialogs : public FakeDialogs {
public:
    void ReportError(QWidget* parent, const QString& text) override
    {
        // The first report is recorded before the fault repeats, and this call is still on the
        // stack when Guard is entered again.
        FakeDialogs::ReportError(parent, text);
        if (report)
            report->Guard([] { throw std::runtime_error("again"); });
    }
    // Set after construction, since the ErrorReport itself needs the dialogs first; while null, a
    // report is only recorded. Not owned.
    ErrorReport* report = nullptr;
};

TEST(ErrorReportTest, ARepeatingFaultCannotStackReports)
{
    ReenteringDialogs dialogs;
    ErrorReport report(dialogs, nullptr);
    dialogs.report = &report;
    EXPECT_FALSE(report.Guard([] { throw std::runtime_error("first"); }));
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "first");
    // Once the first report has closed, the guard works as before: the list ends with "first" and
    // "later", and neither "again" is in it.
    EXPECT_TRUE(report.Guard([] {}));
    EXPECT_FALSE(report.Guard([] { throw std::runtime_error("later"); }));
    EXPECT_EQ(dialogs.errors.size(), 2u);
}

} // namespace

namespace {

// The easy square in a shown, active window.
class KeysTest : public WindowTest {
protected:
    void SetUp() override
    {
        // The remembered file was never created, so the window starts on its own picture.
        RememberFile(PathOf("missing.tao"));
        StartWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }
};

TEST_F(KeysTest, EnterInTheDtFieldPutsTheTypedDtInForceAndStartsARun)
{
    Panel().editDt->setFocus();
    Panel().editDt->setText("0" + QString(QChar(Window().DecimalSeparator())) + "5");
    // Enter commits the text before the run starts, so the run has Dt 0.5 from its first step.
    QTest::keyClick(Panel().editDt, Qt::Key_Return);
    EXPECT_FALSE(Session().Idle);
    EXPECT_EQ(Taons().Dt, 0.5L);
    EXPECT_TRUE(Panel().editDt->hasFocus());
    // Escape now stops the run; Enter does not stop it.
    QTest::keyClick(Panel().editDt, Qt::Key_Return);
    EXPECT_FALSE(Session().Idle);
    QTest::keyClick(Panel().editDt, Qt::Key_Escape);
    EXPECT_TRUE(Session().Idle);
    EXPECT_FALSE(Window().Run().Running());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(KeysTest, EnterOnABadDtReportsItAndStartsNothing)
{
    Panel().editDt->setFocus();
    // The standard library can read "nan" as a number, but here it must be refused like any bad
    // text.
    Panel().editDt->setText("nan");
    QTest::keyClick(Panel().editDt, Qt::Key_Return);
    EXPECT_TRUE(Session().Idle);
    EXPECT_EQ(Taons().Dt, 0.0001L);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'nan' is not a valid floating point value");
}

TEST_F(KeysTest, AFocusedPushButtonTakesEnterItself)
{
    const Extended scale = Window().Document().State().view.Scale;
    Panel().zoomIn->setFocus();
    // The button is pressed by Enter, so the scale grows and the key does not also start a run.
    QTest::keyClick(Panel().zoomIn, Qt::Key_Return);
    EXPECT_GT(Window().Document().State().view.Scale, scale);
    EXPECT_TRUE(Session().Idle);
}

TEST_F(KeysTest, EnterInTheCommentaryIsANewLine)
{
    Panel().pages->setCurrentIndex(1);
    Panel().comment->setFocus();
    // With the cursor at the end the new line follows "No Comment" instead of splitting it.
    Panel().comment->moveCursor(QTextCursor::End);
    QTest::keyClick(Panel().comment, Qt::Key_Return);
    EXPECT_TRUE(Session().Idle);
    EXPECT_EQ(Panel().comment->toPlainText(), "No Comment\n");
}

TEST_F(KeysTest, ExploreStandsBeforeHelp)
{
    QStringList titles;
    for (QAction* action : Window().menuBar()->actions())
        titles << action->text();
    EXPECT_EQ(titles, QStringList({"File", "View", "Explore", "Help"}));
    EXPECT_EQ(Ui().explore->menuAction(), Window().menuBar()->actions().at(2));
}

TEST_F(KeysTest, F1DoesNothingAndTheManagerMenuIsHidden)
{
    QTest::keyClick(&Window(), Qt::Key_F1);
    EXPECT_TRUE(dialogs.informations.empty());
    for (QAction* action : Window().menuBar()->actions())
        EXPECT_NE(action->text(), "Manager");
    EXPECT_EQ(Ui().left->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Left));
}

} // namespace

} // namespace taon
