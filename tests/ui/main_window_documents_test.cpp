#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <sys/stat.h>

#include "documents/save_steps.h"
#include "documents/taon_file.h"
#include "document_commands_fixture.h"
#include "fifo_rescuer.h"
#include "taon_fixtures.h"
#include "ui/taon_editor.h"
#include "ui/listing_model.h"
#include "ui/document_controls.h"
#include "ui/main_window.h"

namespace taon {

namespace {

// The document commands driven through the real main window and its menus.
class WindowDocumentsTest : public DocumentsFixture {
protected:
    QTemporaryDir configuration;
    std::unique_ptr<MainWindow> window;

    void SetUp() override { Start(); }

    // Starts the program anew, as after a restart.
    void Start()
    {
        window.reset();
        window = std::make_unique<MainWindow>(dialogs, configuration.path());
    }

    const MainWindowWidgets& Ui() const { return window->Widgets(); }
    const BottomPanelWidgets& Panel() const { return window->Widgets().bottomPanel->Widgets(); }
    TaonState& Taons() { return window->Document().State().taons; }
    SessionState& Session() { return window->Document().State().session; }
    std::string ConfigStartFile() const { return configuration.filePath(QStringLiteral("Start.048")).toStdString(); }

    QStringList ListingTexts()
    {
        QStringList texts;
        for (int row = 0; row <= MaxTaons; ++row)
            for (int column = 0; column < 6; ++column)
                texts << window->Listing().CellText(column, row);
        return texts;
    }

    // A number as the window writes it, with the user's decimal separator.
    QString Number(const char* text) const
    {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), QLatin1Char(window->DecimalSeparator()));
    }

    void ShowAndActivate()
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Opens the editor with New; the actions run inside it and end it with a button.
    void NewWith(const std::function<void(TaonEditor&)>& actions)
    {
        QTimer::singleShot(0, window.get(), [&] {
            auto* editor = qobject_cast<TaonEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            actions(*editor);
            if (editor->isVisible())
                editor->reject();
        });
        Ui().newFile->trigger();
    }
};

template <typename Widget>
Widget& Find(QWidget& parent, const char* name)
{
    return *parent.findChild<Widget*>(QString::fromLatin1(name));
}

TEST_F(WindowDocumentsTest, OpenFromTheMenuShowsTheFileItsListingAndItsCommentary)
{
    TaonState saved = StartedState();
    saved.Dt = 0.001L;
    SaveStateToTaonFile(saved, record, Path("ring.tao"));
    PutFileBytes(Path("ring.txt"), "about the ring");
    Session().TimeCount = 9;
    dialogs.openAnswers = {PathText("ring.tao")};

    Ui().open->trigger();

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(Panel().fileName->text(), PathText("ring.tao"));
    EXPECT_TRUE(Panel().go->isEnabled());
    EXPECT_EQ(Panel().timeLabel->text(), QStringLiteral("0"));
    EXPECT_EQ(Panel().editDt->text(), Number("0.001"));
    EXPECT_EQ(window->Listing().CellText(3, 2), Number("0.212"));
    EXPECT_EQ(Panel().comment->toPlainText(), QStringLiteral("about the ring"));
    EXPECT_EQ(FileBytes(ConfigStartFile()), Path("ring.tao"));
    EXPECT_FALSE(window->Documents().CommentChanged()); // loading is no change
}

TEST_F(WindowDocumentsTest, ACommentaryEqualToTheMemoIsNoChange)
{
    SaveStateToTaonFile(StartedState(), record, Path("plain.tao"));
    PutFileBytes(Path("plain.txt"), "No Comment");
    dialogs.openAnswers = {PathText("plain.tao")};

    Ui().open->trigger();

    EXPECT_FALSE(window->Documents().CommentChanged());
}

// Open and Taons never wait for a writer of a FIFO: to Open it is a file that cannot be opened, to
// Taons a remembered file that cannot be opened.
TEST_F(WindowDocumentsTest, OpenAndTaonsTakeAFifoForAFileThatCannotBeOpened)
{
    const std::string fifo = Path("fifo.tao");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FifoRescuer rescuer(fifo);
    dialogs.openAnswers = {PathText("fifo.tao")};

    Ui().open->trigger();
    EXPECT_EQ(dialogs.errors, std::vector<QString>{QString::fromStdString("Cannot open \"" + fifo +
                                                                         "\": Is a FIFO, not a regular file")});

    PutFileBytes(ConfigStartFile(), fifo);
    Ui().taons->trigger();
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(CountPresent(Taons()), 4); // the easy square
    EXPECT_FALSE(rescuer.Rescued());
}

TEST_F(WindowDocumentsTest, SaveAsSaveAndTaonsFromTheMenus)
{
    Ui().taons->trigger(); // the empty start file of a first start: the easy square
    EXPECT_EQ(Panel().fileName->text(), QStringLiteral("This is a stabil structur of taons"));
    EXPECT_EQ(CountPresent(Taons()), 4);

    dialogs.saveAnswers = {PathText("square.tao")};
    Ui().saveAs->trigger();
    EXPECT_EQ(Panel().fileName->text(), PathText("square.tao"));
    EXPECT_EQ(FileBytes(ConfigStartFile()), Path("square.tao"));

    Taons().X[1] = 0.5;
    Ui().save->trigger();
    Taons().X[1] = 0;
    Ui().taons->trigger();
    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(Taons().X[1], 0.5L);
    EXPECT_EQ(window->Listing().CellText(3, 1), Number("0.5"));
}

TEST_F(WindowDocumentsTest, TheNullButtonMarksItselfAndListsZeroVelocities)
{
    SaveStateToTaonFile(StartedState(), record, Path("moving.tao"));
    dialogs.openAnswers = {PathText("moving.tao")};
    Ui().open->trigger();
    Panel().pages->setCurrentIndex(0);
    window->PanelControls().SwitchListedValues(); // list the velocities

    Panel().nullVelocities->click();

    EXPECT_EQ(Panel().nullVelocities->text(), QStringLiteral("Yes Null"));
    EXPECT_EQ(window->Listing().CellText(3, 2), QStringLiteral("0"));
    EXPECT_EQ(dialogs.saveDialogsShown, 1);
}

// The padding bytes of the file start-up restored travel into the window's later saves: the
// record belongs to the window's document, which start-up, Save and the editor share.
TEST_F(WindowDocumentsTest, ThePaddingOfTheRestoredFileTravelsIntoLaterSaves)
{
    PutFileBytes(Path("padded.tao"), fixtures::TaonFileBytes({.dt = 0.001L, .padding = {0x5A, 0, 0xA5}}, {}));
    PutFileBytes(ConfigStartFile(), Path("padded.tao"));
    Start();
    ASSERT_FALSE(Session().SpiralMode);
    const std::string padding("\x5A\x00\xA5", 3);

    Ui().save->trigger();
    dialogs.saveAnswers = {PathText("copy.tao")};
    NewWith([&](TaonEditor& editor) { Find<QPushButton>(editor, "OKBtn").click(); });

    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(FileBytes(Path("padded.tao")).substr(TaonRecordLayout::Padding, 3), padding);
    EXPECT_EQ(FileBytes(Path("copy.tao")).substr(TaonRecordLayout::Padding, 3), padding);
}

// What New builds, saved by the editor's OK, comes back after a restart: the same listing and
// the same ensemble.
TEST_F(WindowDocumentsTest, NewBuildsAConfigurationThatARestartBringsBack)
{
    EXPECT_TRUE(Session().SpiralMode);
    dialogs.saveAnswers = {PathText("built.tao")};
    NewWith([&](TaonEditor& editor) {
        Find<QLineEdit>(editor, "EditA").setText(QStringLiteral("3"));
        Find<QLineEdit>(editor, "EditX").setText(Number("0.5"));
        Find<QLineEdit>(editor, "EditV").setText(Number("-0.125"));
        Find<QCheckBox>(editor, "PresentBox").setChecked(true);
        Find<QPushButton>(editor, "Submit").click();
        Find<QLineEdit>(editor, "EditDT").setText(Number("0.002"));
        Find<QPushButton>(editor, "OKBtn").click();
    });

    ASSERT_TRUE(dialogs.errors.empty());
    EXPECT_FALSE(Session().SpiralMode);
    EXPECT_TRUE(Panel().go->isEnabled());
    EXPECT_EQ(Panel().fileName->text(), PathText("built.tao"));
    EXPECT_EQ(Panel().editDt->text(), Number("0.002"));
    EXPECT_EQ(window->Listing().CellText(1, 1), QStringLiteral("3"));
    EXPECT_EQ(FileBytes(ConfigStartFile()), Path("built.tao"));
    const QStringList listing = ListingTexts();
    const TaonState built = Taons();

    Start();

    EXPECT_FALSE(Session().SpiralMode);
    EXPECT_EQ(Panel().fileName->text(), PathText("built.tao"));
    EXPECT_EQ(ListingTexts(), listing);
    EXPECT_EQ(Panel().editDt->text(), Number("0.002"));
    EXPECT_EQ(Taons().X, built.X);
    EXPECT_EQ(Taons().V, built.V);
    EXPECT_EQ(Taons().WorkX, built.WorkX);
    EXPECT_EQ(Taons().Present, built.Present);
}

TEST_F(WindowDocumentsTest, LeavingTheChangedMemoForAnotherControlAsksAndSavesOnYes)
{
    Session().FileName = Path("notes.tao");
    ShowAndActivate();
    Panel().pages->setCurrentIndex(1);
    Panel().comment->setFocus(Qt::MouseFocusReason);
    Panel().comment->selectAll();
    QTest::keyClicks(Panel().comment, "first");
    QTest::keyClick(Panel().comment, Qt::Key_Return);
    QTest::keyClicks(Panel().comment, "second");
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};

    Panel().editDt->setFocus(Qt::TabFocusReason);

    EXPECT_EQ(dialogs.questions, std::vector<QString>{QStringLiteral("The text was changed. Save now?")});
    EXPECT_EQ(FileBytes(Path("notes.txt")), "first\r\nsecond");

    // Back and away again without a change: no second prompt.
    Panel().comment->setFocus(Qt::MouseFocusReason);
    Panel().editDt->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialogs.questions.size(), 1u);
}

// Every command that puts another document in place, and closing the window, first offers to save
// a changed commentary beside the current file, wherever the focus is.
TEST_F(WindowDocumentsTest, AChangedCommentaryIsOfferedBeforeEveryCommandThatReplacesItAndOnClose)
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"New", [&] { NewWith([](TaonEditor&) {}); }},
        {"Open", [&] { Ui().open->trigger(); }},
        {"Taons", [&] { Ui().taons->trigger(); }},
        {"Spiral", [&] { Ui().spiral->trigger(); }},
        {"close", [&] { window->close(); }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        Start();
        QFile::remove(PathText("notes.txt"));
        dialogs.questions.clear();
        Session().FileName = Path("notes.tao");
        Panel().comment->setPlainText(QStringLiteral("typed"));
        dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};

        command();

        EXPECT_EQ(dialogs.questions, std::vector<QString>{QStringLiteral("The text was changed. Save now?")});
        EXPECT_EQ(FileBytes(Path("notes.txt")), "typed");
        EXPECT_TRUE(dialogs.errors.empty());
    }
}

// Answered No, the window closes and nothing is written; a save that fails keeps it open.
TEST_F(WindowDocumentsTest, ClosingWithAChangedCommentaryClosesUnlessTheChosenSaveFails)
{
    ShowAndActivate();
    Session().FileName = Path("notes.tao");
    Panel().comment->setPlainText(QStringLiteral("typed"));
    dialogs.yesNoAnswers = {UserDialogs::Answer::No};
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(QFile::exists(PathText("notes.txt")));

    ShowAndActivate();
    PutFileBytes(Path("odd.txt"), "a taon file named like its commentary");
    Session().FileName = Path("odd.txt");
    Panel().comment->setPlainText(QStringLiteral("typed again"));
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(window->Documents().CommentChanged()); // the next close asks again
}

// Loading a commentary is no change: leaving the memo afterwards asks nothing.
TEST_F(WindowDocumentsTest, LoadingACommentaryAsksNothingAfterwards)
{
    SaveStateToTaonFile(StartedState(), record, Path("ring.tao"));
    PutFileBytes(Path("ring.txt"), "about the ring");
    dialogs.openAnswers = {PathText("ring.tao")};
    ShowAndActivate();
    Ui().open->trigger();
    Panel().pages->setCurrentIndex(1);
    Panel().comment->setFocus(Qt::MouseFocusReason);
    Panel().editDt->setFocus(Qt::TabFocusReason);
    Ui().taons->trigger();
    EXPECT_TRUE(dialogs.questions.empty());
}

// A failed Open leaves the file that was open in force and shown: Save still writes that file.
TEST_F(WindowDocumentsTest, AFailedOpenKeepsThePreviousFileInForce)
{
    SaveStateToTaonFile(StartedState(), record, Path("good.tao"));
    PutFileBytes(Path("short.tao"), "too short");
    dialogs.openAnswers = {PathText("good.tao"), PathText("short.tao")};
    Ui().open->trigger();
    Ui().open->trigger();

    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(Panel().fileName->text(), PathText("good.tao"));
    Ui().save->trigger();
    EXPECT_EQ(FileBytes(Path("short.tao")), "too short");
    EXPECT_EQ(FileBytes(Path("good.tao")).size(), TaonRecordSize);
}

// A commentary with no-break spaces, in UTF-8 or as Latin-1 bytes, is shown, compared and saved
// exactly: loading it again is no change, and saving keeps the no-break spaces.
TEST_F(WindowDocumentsTest, NoBreakSpacesInTheCommentaryAreKeptExactly)
{
    SaveStateToTaonFile(StartedState(), record, Path("ring.tao"));
    for (const std::string bytes : {"a\xc2\xa0" "b", "a\xa0" "b"}) {
        SCOPED_TRACE(bytes);
        PutFileBytes(Path("ring.txt"), bytes);
        dialogs.openAnswers = {PathText("ring.tao"), PathText("ring.tao")};
        Ui().open->trigger();
        Ui().open->trigger();
        EXPECT_EQ(Panel().comment->document()->toRawText(), QStringLiteral("a\u00a0b"));
        EXPECT_FALSE(window->Documents().CommentChanged());

        Panel().comment->moveCursor(QTextCursor::End);
        Panel().comment->insertPlainText(QStringLiteral("\u00a0c"));
        dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
        window->Documents().OfferToSaveOnLeavingMemo();
        EXPECT_EQ(FileBytes(Path("ring.txt")), "a\xc2\xa0" "b\xc2\xa0" "c");
    }
}

} // namespace

} // namespace taon
