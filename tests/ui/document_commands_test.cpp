/*
 * Runs the document commands against scripted dialogs and a window that records the calls made on
 * it, then checks the session, the state and the bytes on disk. A test queues the dialogs'
 * answers, calls a command and reads what was asked, reported and refreshed; a file dialog with no
 * answer queued counts as cancelled. Two names run through the tests: session.FileName is where
 * Save writes, and the start file remembers the document that Taons loads. The commentary lies
 * beside the taon file under the same base name with .txt, and an unsaved change to it is offered
 * for saving before another document takes its place.
 */
#include <csignal>
#include <functional>
#include <sys/resource.h>


#include "documents/save_steps.h"
#include "documents/taon_file.h"
#include "document_commands_fixture.h"

namespace taon {

namespace {

class DocumentCommandsTest : public DocumentsFixture {
protected:
    // Built from members of the base class, which are constructed before this one and destroyed
    // after it.
    DocumentCommands commands{document, dialogs, errors, window.Views(), StartFile()};

    // The window is constructed before the commands exist, so its link to them can be set no
    // earlier than here.
    DocumentCommandsTest() { window.commands = &commands; }

    // A taon file of a configuration other than the current one, with dt 0.001 and annihilation on.
    std::string WriteOtherConfiguration(const std::string& name)
    {
        // Starts from StartedState and changes what the tests look at: slot 2 is emptied and slot
        // 7 filled, so a load shows as Present[2] false, Present[7] true and X[7] equal to 4.5.
        TaonState other = StartedState();
        other.Dt = 0.001L;
        other.AnnOn = 1;
        other.Present[2] = 0;
        other.Present[7] = 1;
        other.A[7] = 2;
        other.X[7] = 4.5L;
        SaveStateToTaonFile(other, record, Path(name));
        return Path(name);
    }
};

TEST_F(DocumentCommandsTest, OpenLoadsTheFileRemembersItAndStartsTheTimeAgain)
{
    const std::string file = WriteOtherConfiguration("ring.tao");
    // The commentary is found by the taon file's base name. Its line break is CR LF on disk and
    // must reach the memo as a plain line feed.
    PutFileBytes(Path("ring.txt"), "first line\r\nsecond line");
    // Spiral mode and a time count of 57 are set so that their reset by Open can be seen.
    session.SpiralMode = true;
    session.TimeCount = 57;
    // The working copy of slot 7 is spoilt on purpose: 4.5 in it afterwards shows that loading
    // refreshes WorkX together with X.
    state.WorkX[7] = 99;
    dialogs.openAnswers = {QString::fromStdString(file)};

    commands.Open();

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(session.SpiralMode);
    EXPECT_EQ(session.FileName, file);
    EXPECT_EQ(session.StartName, file);
    EXPECT_EQ(FileBytes(StartFile()), file); // exactly the name, no line end
    EXPECT_EQ(state.Dt, 0.001L);
    EXPECT_EQ(state.AnnOn, 1);
    EXPECT_FALSE(state.Present[2]);
    EXPECT_TRUE(state.Present[7]);
    EXPECT_EQ(state.WorkX[7], 4.5L);
    EXPECT_EQ(points.X[7], 4.5L);
    EXPECT_EQ(session.TimeCount, 0);
    for (const char* refreshed :
         {"EnableGoAndNull", "ShowFileName", "ShowTimeCount", "DrawTaons", "ShowListing", "ShowDt"})
        EXPECT_TRUE(window.Called(refreshed)) << refreshed;
    EXPECT_EQ(window.MemoText(), QStringLiteral("first line\nsecond line"));
    EXPECT_FALSE(commands.CommentChanged()); // loading is no change
}

TEST_F(DocumentCommandsTest, OpenOfAFileWithoutCommentaryKeepsTheMemo)
{
    // No plain.txt is written, so Open finds no commentary. That is no error, and the memo keeps
    // its text.
    const std::string file = WriteOtherConfiguration("plain.tao");
    window.SetMemo(QStringLiteral("the old commentary"));
    dialogs.openAnswers = {QString::fromStdString(file)};

    commands.Open();

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(window.MemoText(), QStringLiteral("the old commentary"));
}

// A file that cannot be read leaves the previous file in force, so that Save never writes over
// the file that failed.
TEST_F(DocumentCommandsTest, OpenThatCannotReadTheFileChangesNothing)
{
    struct Case {
        const char* name;
        std::string content; // nothing written when empty and the name is "missing.tao"
    };
    // Three ways to fail: no file at all, a file of zero bytes, and one that is a single byte
    // shorter than a record.
    const Case cases[] = {
        {"missing.tao", ""},
        {"empty.tao", ""},
        {"short.tao", std::string(TaonRecordSize - 1, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one fixture, so state, session and start file are set anew before each
        // command.
        state = StartedState();
        session.SpiralMode = true;
        session.TimeCount = 12;
        session.StartName = "previous.tao";
        session.FileName = "previous.tao";
        PutFileBytes(StartFile(), "previous.tao");
        // The other two names are written even when their content is empty, since an empty file is
        // a case apart from a missing one.
        if (std::string(c.name) != "missing.tao")
            PutFileBytes(Path(c.name), c.content);
        // Cleared after the preparation, so that whatever is recorded from here on comes from
        // Open.
        window.calls.clear();
        dialogs.errors.clear();
        dialogs.openAnswers = {PathText(c.name)};
        const TaonState before = state;

        commands.Open();

        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_TRUE(dialogs.errors[0].contains(PathText(c.name))) << dialogs.errors[0].toStdString();
        EXPECT_TRUE(session.SpiralMode);
        // No refresh at all: the file has to be read in full before the session, the state or the
        // window is touched.
        EXPECT_TRUE(window.calls.empty());
        EXPECT_EQ(session.FileName, "previous.tao");
        EXPECT_EQ(session.StartName, "previous.tao");
        EXPECT_EQ(FileBytes(StartFile()), "previous.tao");
        EXPECT_EQ(session.TimeCount, 12);
        EXPECT_EQ(state.X, before.X);
        EXPECT_EQ(state.Present, before.Present);
    }
}

// Open and Taons put another document in place: a changed commentary is offered for saving first,
// beside the file that is current until then.
TEST_F(DocumentCommandsTest, AChangedCommentaryIsOfferedBeforeOpenAndTaons)
{
    const std::string other = WriteOtherConfiguration("other.tao");
    // The start file names the same document the open dialog answers with, so both commands end at
    // other.tao and can share the checks below.
    PutFileBytes(StartFile(), other);
    const std::pair<const char*, std::function<void()>> commandsToRun[] = {
        {"Open", [&] { commands.Open(); }},
        {"Taons", [&] { commands.ShowTaons(); }},
    };
    for (const auto& [what, command] : commandsToRun) {
        SCOPED_TRACE(what);
        // Removed between the rounds, otherwise the file saved in the first would satisfy the
        // check in the second.
        QFile::remove(PathText("notes.txt"));
        dialogs.questions.clear();
        session.FileName = Path("notes.tao");
        window.TypeComment(QStringLiteral("typed"));
        dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
        // Open takes this answer; Taons gets its file name from the start file instead.
        dialogs.openAnswers = {QString::fromStdString(other)};

        command();

        EXPECT_EQ(dialogs.questions, std::vector<QString>{QStringLiteral("The text was changed. Save now?")});
        // The text lands beside notes.tao although other.tao is current by now. An other.txt would
        // mean that the commentary was saved after the switch.
        EXPECT_EQ(FileBytes(Path("notes.txt")), "typed");
        EXPECT_EQ(session.FileName, other);
        EXPECT_FALSE(QFile::exists(PathText("other.txt")));
        EXPECT_TRUE(dialogs.errors.empty());
    }
    // Unchanged, nothing is asked.
    dialogs.questions.clear();
    commands.ShowTaons();
    EXPECT_TRUE(dialogs.questions.empty());
}

// The user chose to save and the save failed: the command does not go on, and asks again next time.
TEST_F(DocumentCommandsTest, ACommentaryThatCannotBeSavedStopsTheCommand)
{
    // The commentary's name is the taon file's name with .txt as its ending, so for odd.txt the
    // two are the same path and the save is refused.
    PutFileBytes(Path("odd.txt"), "a taon file named like its commentary");
    session.FileName = Path("odd.txt");
    window.TypeComment(QStringLiteral("typed"));
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
    dialogs.openAnswers = {PathText("other.tao")};

    commands.Open();

    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.openAnswers.size(), 1u); // the open dialog never came
    EXPECT_EQ(session.FileName, Path("odd.txt"));
    // The text still counts as changed because the refused save stored nothing, and the command
    // that asked was abandoned.
    EXPECT_TRUE(commands.CommentChanged());
}

TEST_F(DocumentCommandsTest, CancelledOpenChangesNothing)
{
    // No open answer is queued, which stands for Cancel. Spiral mode staying on shows that Open
    // leaves the session alone until a file is chosen.
    session.SpiralMode = true;
    commands.Open();
    EXPECT_TRUE(session.SpiralMode);
    EXPECT_TRUE(window.calls.empty());
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(DocumentCommandsTest, SaveWritesTheStateToTheCurrentFileAndOpenBringsItBack)
{
    session.FileName = Path("round.tao");
    state.AnnOn = 2; // any non-zero byte counts as set and is kept
    // Save writes to a name that is already current, so it has no reason to rewrite the start
    // file; this text must survive.
    PutFileBytes(StartFile(), "untouched");

    commands.Save();

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(FileBytes(Path("round.tao")).size(), TaonRecordSize);
    EXPECT_EQ(FileBytes(StartFile()), "untouched");
    EXPECT_EQ(dialogs.saveDialogsShown, 0);

    const TaonState saved = state;
    state = StartedState();
    // The state is replaced and its positions zeroed, so that the X values compared below can come
    // from nowhere but the file.
    state.X.fill(0);
    dialogs.openAnswers = {PathText("round.tao")};
    commands.Open();
    EXPECT_EQ(state.A, saved.A);
    EXPECT_EQ(state.X, saved.X);
    EXPECT_EQ(state.W, saved.W);
    EXPECT_EQ(state.Present, saved.Present);
    EXPECT_EQ(state.AnnOn, 2);
    EXPECT_EQ(state.X[5], 7); // an absent slot's values survive too
}

TEST_F(DocumentCommandsTest, SaveAndSaveAsDoNothingWhileTheSpiralIsShown)
{
    session.SpiralMode = true;
    session.FileName = Path("spiral.tao");
    // An answer is queued so that a Save As that did open its dialog would go on to write
    // other.tao and be noticed.
    dialogs.saveAnswers = {PathText("other.tao")};

    commands.Save();
    commands.SaveAs();

    EXPECT_EQ(dialogs.saveDialogsShown, 0);
    EXPECT_FALSE(QFile::exists(PathText("spiral.tao")));
    EXPECT_FALSE(QFile::exists(PathText("other.tao")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(StartFile())));
}

TEST_F(DocumentCommandsTest, SaveWithoutANameReportsAndWritesNothing)
{
    session.FileName.clear();
    commands.Save();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // An empty folder rules out a taon file, a start file and a leftover of a half-finished write
    // at once.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST_F(DocumentCommandsTest, SaveAsMakesTheChosenNameCurrentAndRememberedButLeavesTheCommentary)
{
    // The current file has an unsaved commentary when the name changes. Save As writes the taons
    // alone: neither new.txt nor old.txt may appear.
    session.FileName = Path("old.tao");
    window.TypeComment(QStringLiteral("changed commentary"));
    dialogs.saveAnswers = {PathText("new.tao")};

    commands.SaveAs();

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(session.FileName, Path("new.tao"));
    EXPECT_EQ(session.StartName, Path("new.tao"));
    EXPECT_EQ(FileBytes(StartFile()), Path("new.tao"));
    EXPECT_TRUE(window.Called("ShowFileName"));
    TaonFileRecord record{};
    // Reads the file back through the same two steps as a load, the raw record first and then the
    // record into state and picture points.
    ReadTaonFile(Path("new.tao"), record);
    TaonState reloaded = StartedState();
    PicturePoints reloadedPoints;
    LoadSnapshot(record, reloaded, reloadedPoints);
    EXPECT_EQ(reloaded.X, state.X);
    EXPECT_FALSE(QFile::exists(PathText("new.txt")));
    EXPECT_FALSE(QFile::exists(PathText("old.txt")));
    EXPECT_TRUE(commands.CommentChanged()); // still waiting for the memo to be left
}

// The chosen name becomes current only once the file is written: a failed Save As leaves the
// previous name in force and shown, so that the next Save goes where the last one went.
TEST_F(DocumentCommandsTest, FailedSaveAsOrNullSaveKeepsThePreviousName)
{
    // The "0" button ends in a save under a chosen name as well, so a failed write must leave the
    // names alone there too.
    const std::pair<const char*, std::function<void()>> commandsToRun[] = {
        {"Save As", [&] { commands.SaveAs(); }},
        {"0", [&] { commands.NullVelocities(); }},
    };
    for (const auto& [what, command] : commandsToRun) {
        SCOPED_TRACE(what);
        session.FileName = Path("old.tao");
        session.StartName = Path("old.tao");
        PutFileBytes(StartFile(), "old.tao");
        window.calls.clear();
        dialogs.errors.clear();
        // The folder in this path does not exist, so the file cannot be created and the command
        // has to report it.
        dialogs.saveAnswers = {PathText("no folder/new.tao")};

        command();

        ASSERT_EQ(dialogs.errors.size(), 1u);
        EXPECT_EQ(session.FileName, Path("old.tao"));
        EXPECT_EQ(session.StartName, Path("old.tao"));
        EXPECT_FALSE(window.Called("ShowFileName"));
        EXPECT_EQ(FileBytes(StartFile()), "old.tao");
    }
}

// Saving under a chosen name that is taken asks first; No brings the dialog back.
TEST_F(DocumentCommandsTest, SaveAsAsksBeforeReplacingAFile)
{
    PutFileBytes(Path("taken.tao"), "kept");
    // Two answers, both naming the taken file and both refused with No. The dialog then comes a
    // third time, finds no answer and is cancelled: three dialogs, two questions.
    dialogs.saveAnswers = {PathText("taken.tao"), PathText("taken.tao")};
    dialogs.yesNoAnswers = {UserDialogs::Answer::No, UserDialogs::Answer::No};
    commands.SaveAs();
    EXPECT_EQ(dialogs.saveDialogsShown, 3); // the third is cancelled
    EXPECT_EQ(dialogs.questions, std::vector<QString>(2, QStringLiteral("taken.tao already exists.\nDo you want to replace it?")));
    EXPECT_EQ(FileBytes(Path("taken.tao")), "kept");
    EXPECT_NE(session.FileName, Path("taken.tao"));

    dialogs.questions.clear();
    dialogs.saveAnswers = {PathText("taken.tao")};
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
    commands.SaveAs();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    // The four bytes of "kept" have given way to a whole record.
    EXPECT_EQ(FileBytes(Path("taken.tao")).size(), TaonRecordSize);
    EXPECT_EQ(session.FileName, Path("taken.tao"));

    // A new name asks nothing.
    dialogs.questions.clear();
    dialogs.saveAnswers = {PathText("fresh.tao")};
    commands.SaveAs();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(session.FileName, Path("fresh.tao"));
}

// A write that fails half way (here: the file-size limit) must leave the old file whole.
TEST_F(DocumentCommandsTest, FailedSaveLeavesTheOldFileByteForByte)
{
    // As long as a real record, so that the length alone could not tell the old content from a new
    // one.
    const std::string old = std::string(TaonRecordSize, '\x5a');
    PutFileBytes(Path("kept.tao"), old);
    session.FileName = Path("kept.tao");
    // A write beyond the file-size limit raises SIGXFSZ, which by default ends the process. With
    // the signal ignored the write fails with an error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit small = previous;
    // The limit has to stay below TaonRecordSize, or the save would succeed. Only the soft limit
    // is lowered, because an unprivileged process could not raise the hard one again.
    small.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &small);

    commands.Save();

    // Limit and signal handler belong to the whole process. They go back before the first ASSERT,
    // which could leave the test early and hand the limit on to the tests after it.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains(PathText("kept.tao")));
    EXPECT_EQ(FileBytes(Path("kept.tao")), old);
    // The old file is the only one in the folder: no partly written file stays behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.tao")});
}

TEST_F(DocumentCommandsTest, NullButtonZeroesEveryVelocityAndKeepsThemWhenTheSaveIsCancelled)
{
    PutFileBytes(StartFile(), "remembered.tao");
    // A velocity in an empty slot's working copy, to show that nulling covers all slots and both
    // copies, not just the taons present.
    state.WorkV[5] = 3;

    commands.NullVelocities();

    // Slots are numbered from 1, so the last one is MaxTaons itself.
    for (int slot = 1; slot <= MaxTaons; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(state.V[slot], 0);
        EXPECT_EQ(state.U[slot], 0);
        EXPECT_EQ(state.W[slot], 0);
        EXPECT_EQ(state.WorkV[slot], 0);
        EXPECT_EQ(state.WorkW[slot], 0);
    }
    EXPECT_EQ(state.X[2], 0.212L);
    EXPECT_TRUE(window.Called("ShowVelocitiesNulled"));
    EXPECT_TRUE(window.Called("ShowListing"));
    // Positions do not change, so the listing is refreshed but the picture is not redrawn.
    EXPECT_FALSE(window.Called("DrawTaons"));
    // The save dialog did come and was cancelled. The velocities stay nulled all the same, while
    // no file is written and the start file keeps its name.
    EXPECT_EQ(dialogs.saveDialogsShown, 1);
    EXPECT_EQ(FileBytes(StartFile()), "remembered.tao");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("Start.048")});
}

TEST_F(DocumentCommandsTest, NullButtonSavesTheNulledStateUnderTheChosenName)
{
    dialogs.saveAnswers = {PathText("rest.tao")};
    commands.NullVelocities();

    EXPECT_EQ(session.FileName, Path("rest.tao"));
    EXPECT_EQ(FileBytes(StartFile()), Path("rest.tao"));
    TaonFileRecord record{};
    ReadTaonFile(Path("rest.tao"), record);
    // StartedState has 0.5 in V[2], so the zero found below must have been read from the file.
    TaonState reloaded = StartedState();
    PicturePoints reloadedPoints;
    LoadSnapshot(record, reloaded, reloadedPoints);
    EXPECT_EQ(reloaded.V[2], 0);
    EXPECT_EQ(reloaded.X[2], 0.212L);
}

TEST_F(DocumentCommandsTest, NullButtonDoesNothingWithTheSpiralOrDuringARun)
{
    for (const bool spiral : {true, false}) {
        session.SpiralMode = spiral;
        // Each round leaves one reason to refuse: first the spiral with no run going, then a run
        // without the spiral.
        session.Idle = spiral;
        commands.NullVelocities();
        EXPECT_EQ(state.V[2], 0.5L);
        EXPECT_EQ(dialogs.saveDialogsShown, 0);
        EXPECT_TRUE(window.calls.empty());
    }
}

// Starts with the spiral shown, a time count of 33 and a file name that is no path, so that what
// Taons changes and what it leaves can be told apart.
class TaonsCommandTest : public DocumentCommandsTest {
protected:
    void SetUp() override
    {
        session.SpiralMode = true;
        session.TimeCount = 33;
        session.FileName = "DuduzaZodeda";
    }
};

TEST_F(TaonsCommandTest, WithoutAStartFileItOnlySaysSo)
{
    const TaonState before = state;
    const SessionState sessionBefore = session;
    commands.ShowTaons();

    EXPECT_EQ(dialogs.informations, std::vector<QString>{QStringLiteral("The start File not found.")});
    // Spiral mode ends even though there is nothing to load, and enabling the buttons is the one
    // call the window gets.
    EXPECT_FALSE(session.SpiralMode);
    EXPECT_EQ(window.calls, std::vector<std::string>{"EnableGoAndNull"});
    EXPECT_EQ(session.FileName, sessionBefore.FileName);
    EXPECT_EQ(state.Present, before.Present);
}

TEST_F(TaonsCommandTest, AnEmptyStartFileBuildsTheEasySquare)
{
    // Present but empty is not the same as missing: here the four-taon square is built and drawn,
    // and nothing is reported.
    PutFileBytes(StartFile(), "");
    commands.ShowTaons();

    EXPECT_TRUE(dialogs.informations.empty());
    // This text serves as the file name although it names no file on disk.
    EXPECT_EQ(session.FileName, "This is a stabil structur of taons");
    EXPECT_EQ(CountPresent(state), 4);
    EXPECT_EQ((std::vector<std::string>{"EnableGoAndNull", "ShowListing", "ShowFileName", "DrawTaons"}), window.calls);
}

TEST_F(TaonsCommandTest, AMissingRememberedFileBuildsTheEasySquareWithoutDrawing)
{
    // Only the first line counts as the name, and its CR LF is not part of it.
    PutFileBytes(StartFile(), Path("gone.tao") + "\r\nignored");
    commands.ShowTaons();

    EXPECT_TRUE(dialogs.informations.empty());
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(session.StartName, Path("gone.tao"));
    // The remembered name becomes current although no such file exists. The square is put in its
    // place without an error box and without a redraw of picture or listing.
    EXPECT_EQ(session.FileName, Path("gone.tao"));
    EXPECT_EQ(CountPresent(state), 4);
    EXPECT_EQ((std::vector<std::string>{"EnableGoAndNull", "ShowFileName"}), window.calls);
}

TEST_F(TaonsCommandTest, TheRememberedFileIsLoadedButTimeAndCommentaryStay)
{
    const std::string file = WriteOtherConfiguration("kept.tao");
    // A commentary lies ready beside the file, so the untouched memo shows that Taons does not
    // load it, whereas Open would.
    PutFileBytes(Path("kept.txt"), "commentary");
    PutFileBytes(StartFile(), file);

    commands.ShowTaons();

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(session.SpiralMode);
    EXPECT_EQ(session.FileName, file);
    EXPECT_TRUE(state.Present[7]);
    EXPECT_EQ(points.X[7], 4.5L);
    // Open sets the time count to 0; Taons leaves it at 33.
    EXPECT_EQ(session.TimeCount, 33);
    EXPECT_EQ(window.MemoText(), QStringLiteral("No Comment"));
    EXPECT_EQ((std::vector<std::string>{"EnableGoAndNull", "ShowFileName", "DrawTaons", "ShowListing"}), window.calls);
}

TEST_F(DocumentCommandsTest, CommentaryIsSavedWithCarriageReturnLineFeedOnYes)
{
    session.FileName = Path("notes.tao");
    // Holds an empty line and ends without a line break, the two places where a conversion of line
    // ends could add or lose something.
    window.TypeComment(QStringLiteral("one\ntwo\n\nfour\nfive"));
    ASSERT_TRUE(commands.CommentChanged());
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};

    commands.OfferToSaveOnLeavingMemo();

    EXPECT_EQ(dialogs.questions, std::vector<QString>{QStringLiteral("The text was changed. Save now?")});
    EXPECT_FALSE(commands.CommentChanged());
    EXPECT_EQ(FileBytes(Path("notes.txt")), "one\r\ntwo\r\n\r\nfour\r\nfive");

    // And it loads back line for line.
    window.SetMemo({});
    commands.LoadCommentary(Path("notes.txt"));
    EXPECT_EQ(window.MemoText(), QStringLiteral("one\ntwo\n\nfour\nfive"));
}

TEST_F(DocumentCommandsTest, CommentaryAnsweredNoIsNotAskedAgainWithoutAChange)
{
    session.FileName = Path("notes.tao");
    window.TypeComment(QStringLiteral("typed"));
    dialogs.yesNoAnswers = {UserDialogs::Answer::No};

    commands.OfferToSaveOnLeavingMemo();
    // The second call asks nothing, because No also settles the change until the text is edited
    // again.
    commands.OfferToSaveOnLeavingMemo();

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(QFile::exists(PathText("notes.txt")));
    EXPECT_EQ(window.MemoText(), QStringLiteral("typed"));
}

TEST_F(DocumentCommandsTest, CommentaryIsNeverWrittenOverTheTaonFile)
{
    const std::string taon = std::string(TaonRecordSize, '\x11');
    // The commentary of odd.txt would be odd.txt itself, so saving it would destroy the taon
    // record.
    PutFileBytes(Path("odd.txt"), taon);
    session.FileName = Path("odd.txt");
    window.TypeComment(QStringLiteral("typed"));
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};

    commands.OfferToSaveOnLeavingMemo();

    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(FileBytes(Path("odd.txt")), taon);
    // After a failed save on leaving the memo the change counts as settled. This differs from the
    // same failure before Open, where it stays pending.
    EXPECT_FALSE(commands.CommentChanged());
}

TEST_F(DocumentCommandsTest, CommentaryThatIsNotUtf8LoadsAsLatin1)
{
    // The byte E9 opens a longer UTF-8 sequence that never follows, so the text is not valid
    // UTF-8. Read as Latin-1 the same byte is U+00E9.
    PutFileBytes(Path("old.txt"), "caf\xe9");
    commands.LoadCommentary(Path("old.txt"));
    EXPECT_EQ(window.MemoText(), QStringLiteral("caf\u00e9"));
}

} // namespace

} // namespace taon
