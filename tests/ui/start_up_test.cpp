/*
 * Starts the main window against differently prepared files and checks which picture, texts and
 * session values come up. Each test prepares the start file or the files it names first and calls
 * StartWindow afterwards, because start-up reads them at that moment. An absent or empty start
 * file gives the spiral, a remembered file that cannot be opened gives the easy square, and a
 * readable one is loaded with its own dt and annihilation distance. ExpectDefaults then checks
 * what these outcomes share. The parametrised suite covers failures that are reported once the
 * window is shown.
 */
#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "picture/view_state.h"
#include "ui/listing_model.h"
#include "fifo_rescuer.h"
#include "window_fixture.h"

namespace taon {

namespace {

using StartUpTest = WindowTest;

// What every start-up leaves, whatever it restored; dt and the annihilation distance are a loaded
// file's own, else these.
void ExpectDefaults(MainWindow& window, Extended dt = 0.0001L, Extended annDistance = 0.01L)
{
    const SimulatorState& state = window.Document().State();
    EXPECT_TRUE(state.session.Idle);
    // The comparison is exact, so callers pass literals with the L suffix: where long double is
    // wider than double, 0.0001 and 0.0001L differ in their last bits.
    EXPECT_EQ(state.taons.Dt, dt);
    EXPECT_EQ(state.taons.AnnDistance, annDistance);
    EXPECT_EQ(state.taons.Count, MaxTaons);
    EXPECT_EQ(state.session.FigureKind, 1);
    EXPECT_EQ(state.view.Scale, 120);
    EXPECT_EQ(state.view.ShiftStep, 5);
    EXPECT_EQ(state.view.ZoomStep, 3);
    EXPECT_EQ(state.view.TurnStep, 0.01L);
    const MainWindowWidgets& ui = window.Widgets();
    const BottomPanelWidgets& panel = ui.bottomPanel->Widgets();
    EXPECT_EQ(panel.timeLabel->text(), "0");
    EXPECT_EQ(panel.go->text(), "Go");
    EXPECT_TRUE(panel.nullVelocities->isEnabled());
    EXPECT_EQ(panel.pages->currentIndex(), 0);
    EXPECT_FALSE(ui.blockade->isChecked());
    EXPECT_FALSE(panel.cool->isChecked());
    EXPECT_TRUE(panel.showList->isChecked());
    EXPECT_TRUE(panel.laws[0]->isChecked());
    EXPECT_EQ(window.windowTitle(), " << Taltomerix 3 >>");
}

TEST_F(StartUpTest, FirstStartShowsTheSpiralAndCreatesAnEmptyStartFile)
{
    StartWindow();
    EXPECT_TRUE(Session().SpiralMode);
    EXPECT_EQ(Session().FileName, "DuduzaZodeda");
    EXPECT_EQ(Panel().fileName->text(), "File Name");
    EXPECT_FALSE(Panel().go->isEnabled());
    EXPECT_EQ(Panel().editDt->text(), "0.0001"); // the dt in force
    // QFile reports size 0 for a missing file too, so existence has to be asserted before the size
    // means anything.
    ASSERT_TRUE(QFile::exists(StartFile()));
    EXPECT_EQ(QFile(StartFile()).size(), 0);
    EXPECT_TRUE(dialogs.errors.empty());
    ExpectDefaults(Window());
}

TEST_F(StartUpTest, AnEmptyStartFileShowsTheSpiral)
{
    RememberFile("");
    StartWindow();
    EXPECT_TRUE(Session().SpiralMode);
    EXPECT_FALSE(Panel().go->isEnabled());
    ExpectDefaults(Window());
}

TEST_F(StartUpTest, AMissingRememberedFileGivesTheEasySquare)
{
    const std::string missing = PathOf("gone.tao");
    RememberFile(missing);
    StartWindow();
    EXPECT_FALSE(Session().SpiralMode);
    EXPECT_TRUE(Panel().go->isEnabled());
    EXPECT_EQ(Panel().fileName->text(), "The easy square");
    // The session keeps the remembered name although the panel shows the easy square's title
    // instead.
    EXPECT_EQ(Session().FileName, missing);
    EXPECT_EQ(CountPresent(Taons()), 4);
    EXPECT_EQ(Window().Listing().CellText(1, 1), "5");
    EXPECT_TRUE(dialogs.errors.empty());
    ExpectDefaults(Window());
}

TEST_F(StartUpTest, TheRememberedFileIsLoadedWithItsDtAndAnnihilationDistanceInForce)
{
    // Both values differ from the defaults of 0.0001 and 0.01, so a default that survived loading
    // would show up below.
    TaonState saved = EmptyEnsemble();
    saved.Dt = 0.001L;
    saved.AnnDistance = 0.5L;
    PlaceTaon(saved, 2, 7, 0.25L, 0, 0);
    const std::string path = SaveTaonFile("ring.tao", saved);
    {
        // The commentary shares the base name of ring.tao with the extension txt. Binary mode
        // keeps the CR LF pair exactly as written, and the inner block closes the stream so that
        // the text is complete before StartWindow reads it. The panel must show the pair as a
        // single line break.
        std::ofstream comment(PathOf("ring.txt"), std::ios::binary);
        comment << "first\r\nsecond";
    }
    RememberFile(path);
    StartWindow();
    EXPECT_FALSE(Session().SpiralMode);
    EXPECT_TRUE(Panel().go->isEnabled());
    EXPECT_EQ(Panel().fileName->text(), QString::fromStdString(path));
    EXPECT_EQ(Session().FileName, path);
    EXPECT_EQ(Session().StartName, path);
    EXPECT_EQ(Panel().editDt->text(), "0.001");
    EXPECT_EQ(Panel().comment->toPlainText(), "first\nsecond");
    // The column comes first, then the row, both counted from 1: slot 2 was placed with 7 and
    // 0.25, which appear in columns 1 and 3 of row 2.
    EXPECT_EQ(Window().Listing().CellText(1, 2), "7");
    EXPECT_EQ(Window().Listing().CellText(3, 2), "0.25");
    ExpectDefaults(Window(), 0.001L, 0.5L);
    // Save writes the file's own values back, and a run uses the dt the field shows.
    Window().Documents().Save();
    // Reading the file again into a separate state checks what Save wrote, not what the window
    // still holds in memory.
    TaonFileRecord record{};
    ReadTaonFile(path, record);
    TaonState reread;
    PicturePoints points;
    LoadSnapshot(record, reread, points);
    EXPECT_EQ(reread.AnnDistance, 0.5L);
    EXPECT_EQ(reread.Dt, 0.001L);
}

TEST_F(StartUpTest, AFileWithoutCommentaryKeepsTheDesignText)
{
    RememberFile(SaveTaonFile("plain.tao", EmptyEnsemble()));
    StartWindow();
    EXPECT_EQ(Panel().comment->toPlainText(), "No Comment");
}

// A start file that names a FIFO: the window comes up with the easy square, as for a file that
// cannot be opened, instead of waiting for a writer that never comes.
TEST_F(StartUpTest, ARememberedFifoIsAFileThatCannotBeOpened)
{
    const std::string fifo = PathOf("fifo.tao");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RememberFile(fifo);
    // The rescuer must exist before StartWindow, because a start-up that waited on the FIFO would
    // not return to the test. Rescued() staying false shows that it was not needed.
    const FifoRescuer rescuer(fifo);
    StartWindow();
    EXPECT_FALSE(rescuer.Rescued());
    EXPECT_EQ(Panel().fileName->text(), "The easy square");
    EXPECT_EQ(CountPresent(Taons()), 4);
    EXPECT_TRUE(dialogs.errors.empty());
}

// A FIFO or a folder in the commentary's place is no commentary: silently, as a missing one.
TEST_F(StartUpTest, AFifoOrFolderAsCommentaryIsNoCommentary)
{
    const std::string path = SaveTaonFile("ring.tao", EmptyEnsemble());
    RememberFile(path);
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        const std::string commentary = PathOf("ring.txt");
        // Clears the FIFO of the first pass so that the folder can take the same name in the
        // second. On the first pass there is nothing to remove, which is not an error.
        std::filesystem::remove(commentary);
        if (fifo)
            ASSERT_EQ(::mkfifo(commentary.c_str(), 0600), 0);
        else
            std::filesystem::create_directory(commentary);
        const FifoRescuer rescuer(commentary);
        StartWindow();
        EXPECT_FALSE(rescuer.Rescued());
        EXPECT_EQ(Session().FileName, path);
        EXPECT_EQ(Panel().comment->toPlainText(), "No Comment");
        EXPECT_TRUE(dialogs.errors.empty());
    }
}

struct FailingStart {
    const char* what;
    // Receives the fixture before the window starts. The lambdas below stand outside the class, so
    // the helpers they call must be public in WindowTest.
    std::function<void(WindowTest&)> arrange;
};

class FailingStartUpTest : public WindowTest, public testing::WithParamInterface<FailingStart> {
public:
    void Arrange() { GetParam().arrange(*this); }
};

TEST_P(FailingStartUpTest, IsReportedAndGoesOnWithTheSpiralAndEveryDefault)
{
    Arrange();
    StartWindow();
    EXPECT_TRUE(dialogs.errors.empty()); // not before the window is on the screen
    Window().show();
    ASSERT_TRUE(WaitUntil([this] { return !dialogs.errors.empty(); }));
    // Goes on handling events for a moment after the first report, so that a second report of the
    // same failure would make the count below fail.
    QTest::qWait(20);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(Session().SpiralMode);
    EXPECT_EQ(Session().FileName, "DuduzaZodeda");
    EXPECT_EQ(Panel().fileName->text(), "File Name");
    EXPECT_FALSE(Panel().go->isEnabled());
    EXPECT_EQ(CountPresent(Taons()), 0);
    ExpectDefaults(Window());
}

// The last argument turns the text in what into the test name's suffix, so it must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailingStartUpTest,
    testing::Values(
        FailingStart{"StartFileCannotBeCreated",
                     [](WindowTest& test) {
                         // The configuration folder's place is taken by a plain file.
                         std::ofstream(test.ConfigFolder().toStdString()) << "x";
                     }},
        FailingStart{"RememberedFileTooShort",
                     [](WindowTest& test) {
                         const std::string shortFile = test.PathOf("short.tao");
                         // The unnamed stream closes at the end of this statement, so the nine
                         // bytes are written before the path is remembered.
                         std::ofstream(shortFile) << "too short";
                         test.RememberFile(shortFile);
                     }}),
    [](const testing::TestParamInfo<FailingStart>& info) { return info.param.what; });

} // namespace

} // namespace taon
