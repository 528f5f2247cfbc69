// File > "Export Picture..." and "Export Listing...": what the window shows, written whole or not at all.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>

#include <filesystem>
#include <vector>

#include "documents/taon_csv.h"
#include "file_size_limit.h"
#include "taon_fixtures.h"
#include "ui/export_commands.h"
#include "ui/picture_widget.h"
#include "window_fixture.h"

namespace taon {

namespace {

// SetUp gives each test a started window that has already run some steps, so an export is checked
// against a state the program computed, not one just loaded.
class ExportTest : public WindowTest {
protected:
    void SetUp() override
    {
        // Must precede StartWindow, since start-up is what reads the remembered file; no test
        // creates this one.
        RememberFile(PathOf("missing.tao")); // the easy square
        StartWindow();
        RunSteps(3, 1);
    }

    // The same folder as PathOf, as a QString for the dialogs; the tests read back through PathOf
    // what was written through Target.
    QString Target(const QString& name) const { return folder.path() + "/" + name; }
    const QImage& Shown() { return Ui().picture->Picture(); }
    QAction* PictureCommand() { return Window().Exports().PictureAction(); }
    QAction* ListingCommand() { return Window().Exports().ListingAction(); }
};

TEST_F(ExportTest, PictureIsExactlyWhatThePictureAreaShows)
{
    // An answer pairs the path with the index of the chosen filter in the offered list: 0 is
    // PictureFilter, 1 is DoublePictureFilter.
    dialogs.exportAnswers = {{Target("shown.png"), 0}};
    PictureCommand()->trigger();
    ASSERT_TRUE(dialogs.errors.empty());
    ASSERT_EQ(dialogs.exportFilters.size(), 1u);
    EXPECT_EQ(dialogs.exportFilters[0], (QStringList{PictureFilter, DoublePictureFilter}));
    // Two null images compare equal, so without this check an empty picture and an unreadable
    // export would pass together.
    ASSERT_FALSE(Shown().isNull());
    // QImage's comparison also looks at the format, and a loaded PNG may come back in another one,
    // hence the conversion.
    EXPECT_EQ(QImage(Target("shown.png")).convertToFormat(QImage::Format_RGB32), Shown());
}

TEST_F(ExportTest, DoubleSizeRepeatsEveryPixelTwiceEachWay)
{
    dialogs.exportAnswers = {{Target("double.png"), 1}};
    PictureCommand()->trigger();
    const QImage written = QImage(Target("double.png")).convertToFormat(QImage::Format_RGB32);
    // Has to stop the test on a mismatch, because the loop reads Shown() at halved coordinates:
    // written columns 4 and 5 both map to column 2.
    ASSERT_EQ(written.size(), Shown().size() * 2);
    // Counted so that a wrong picture gives one failure, not one for each pixel.
    int mismatches = 0;
    for (int y = 0; y < written.height(); ++y)
        for (int x = 0; x < written.width(); ++x)
            mismatches += written.pixel(x, y) != Shown().pixel(x / 2, y / 2);
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ExportTest, ListingHoldsTheStateAsItIsNow)
{
    dialogs.exportAnswers = {{Target("listing.csv"), 0}};
    ListingCommand()->trigger();
    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(dialogs.exportFilters.at(0), QStringList{CsvFilter});
    EXPECT_EQ(fixtures::ReadBytes(PathOf("listing.csv")), ListingCsv(Taons()));
}

// The dialogs start at the current file's base name, with the export's extension, in its folder.
TEST_F(ExportTest, TheDialogsSuggestTheFilesNameInItsFolder)
{
    std::filesystem::create_directory(PathOf("runs"));
    Window().OpenFile(SaveTaonFile("runs/ring.v2.tao", EmptyEnsemble()));
    PictureCommand()->trigger();
    ListingCommand()->trigger();
    const QString folderOfFile = folder.path() + "/runs/";
    // No answer is queued, so both dialogs end as cancelled, but their suggestions are recorded.
    // Only the last extension is replaced: "ring.v2.tao" becomes "ring.v2.png".
    EXPECT_EQ(dialogs.exportSuggestions, (std::vector<QString>{folderOfFile + "ring.v2.png", folderOfFile + "ring.v2.csv"}));
    EXPECT_EQ(SuggestedExportFile("/data/a.tao", "csv"), "/data/a.csv");
}

TEST_F(ExportTest, CancelledDialogWritesNothing)
{
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);
    PictureCommand()->trigger();
    ListingCommand()->trigger();
    // Proves that both dialogs were opened; otherwise commands that did nothing would pass as
    // well.
    EXPECT_EQ(dialogs.exportFilters.size(), 2u);
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
}

TEST_F(ExportTest, FailingDiskIsReportedAndKeepsTheOldFile)
{
    for (QAction* command : {PictureCommand(), ListingCommand()}) {
        dialogs.errors.clear();
        fixtures::WriteBytes(PathOf("old.dat"), "old");
        // Taken after old.dat is written, so the later comparison finds any extra file the failed
        // export left.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);
        dialogs.exportAnswers = {{Target("old.dat"), 0}};
        // The limit surrounds only the command, so the test's own writing of old.dat is not
        // affected by it.
        WithFileSizeLimit([&] { command->trigger(); });
        ASSERT_EQ(dialogs.errors.size(), 1u) << command->text().toStdString();
        EXPECT_TRUE(dialogs.errors[0].contains("File too large")) << dialogs.errors[0].toStdString();
        EXPECT_EQ(fixtures::ReadBytes(PathOf("old.dat")), "old");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before) << "a temporary file stayed behind";
    }
}

TEST_F(ExportTest, CommandsComeAfterTheFileMenusOwnItems)
{
    const QList<QAction*> items = Ui().file->actions();
    EXPECT_EQ(PictureCommand()->text(), "Export Picture...");
    EXPECT_EQ(ListingCommand()->text(), "Export Listing...");
    // Keeps size() - 3 from going negative below. With 8 items, the separator is at 5, the picture
    // command at 6 and the listing command at 7.
    ASSERT_GE(items.size(), 3);
    EXPECT_LT(items.indexOf(Ui().exit), items.indexOf(PictureCommand()));
    EXPECT_TRUE(items.at(items.size() - 3)->isSeparator());
    EXPECT_EQ(items.at(items.size() - 2), PictureCommand());
    EXPECT_EQ(items.last(), ListingCommand());
}

} // namespace

} // namespace taon
