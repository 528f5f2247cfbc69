// The window's desktop parts: examples, recent files, dropped files, wheel zoom, tool tips and the
// user guide.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>
#include <set>

#include "documents/commentary.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "examples/example.h"
#include "model/errors.h"
#include "ui/explore_tools.h"
#include "dynamics/step_threads.h"
#include "ui/bottom_panel.h"
#include "ui/circle_shape.h"
#include "ui/example_menu.h"
#include "ui/memo_text.h"
#include "ui/picture_widget.h"
#include "ui/recent_files.h"
#include "ui/step_threads_menu.h"
#include "ui/user_guide.h"
#include "ui/wheel_zoom.h"
#include "taon_fixtures.h"
#include "window_fixture.h"

namespace taon {

namespace {

// A single taon in slot 1 of an otherwise empty ensemble; files made with different x hold
// different pictures.
TaonState OneTaonAt(Extended x)
{
    TaonState state = EmptyEnsemble();
    PlaceTaon(state, 1, 1, x, 0, 0);
    return state;
}

// A separator is listed as "-", so that comparing lists also checks where the dividing lines
// stand.
QStringList ActionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// Adds drag, drop and wheel events sent straight to a widget, so that no real mouse is needed.
class DesktopTest : public WindowTest {
public:
    // Reads the start file from disk, not from the window, so it shows what the next start would
    // find. The result is used unchecked: a file must have been remembered.
    QString Remembered() const { return QString::fromStdString(*ReadStartFile(StartFile().toStdString())); }

    void Drop(QWidget* target, const QString& file)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        // A drag begins with an enter event, and its acceptance is the answer kept in
        // dropAccepted. The drop is sent even after a refusal, so a test also sees that the drop
        // itself then opens nothing.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        dropAccepted = enter.isAccepted();
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        // Lets anything the drop has queued run before the test looks at the session.
        QApplication::processEvents();
    }

    // The delta is in Qt's eighths of a degree, where 120 is one notch of a common wheel; a
    // positive one zooms in. The point is in the picture's own coordinates.
    void Wheel(int delta, QPoint where = QPoint(100, 100))
    {
        PictureWidget* picture = Ui().picture;
        const QPointF at(where);
        QWheelEvent wheel(at, picture->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture, &wheel);
    }

    // The answer to the latest Drop only; each call overwrites it.
    bool dropAccepted = false;
};

} // namespace

TEST_F(DesktopTest, ExamplesAreListedByNameUnderTheirTitlesAndOpenWithTheirCommentaryShown)
{
    std::filesystem::create_directory(PathOf("examples"));
    const std::string ring = SaveTaonFile("examples/ring.tao", OneTaonAt(1));
    const std::string bare = SaveTaonFile("examples/bare.tao", OneTaonAt(2));
    // The first line of the commentary becomes the menu title; bare.tao gets no commentary and so
    // appears under its file name.
    WriteCommentary(CommentName(ring), "A ring of taons\n\nFormula: SE-Gravons.\nLook at the ring.", ring);
    // A file of another kind in the folder, which must not be listed.
    QFile(QString::fromStdString(PathOf("examples/notes.txt"))).open(QIODevice::WriteOnly);
    StartWindow();
    ExampleMenu& examples = Window().Examples();
    examples.SetFolder(PathOf("examples"));
    examples.Refresh();

    const QList<QAction*> items = examples.Menu()->actions();
    // The order is that of the file names: bare comes before ring, while by title "A ring of
    // taons" would come first.
    ASSERT_EQ(ActionTexts(examples.Menu()), QStringList({"bare", "A ring of taons"}));
    EXPECT_TRUE(items[1]->toolTip().contains(QStringLiteral("Look at the ring.")));
    EXPECT_EQ(items[0]->toolTip(), QStringLiteral("bare")); // no commentary: the name alone

    items[1]->trigger();
    EXPECT_EQ(Session().FileName, ring);
    EXPECT_EQ(Remembered().toStdString(), ring);
    // Page 1 holds the commentary, which opening an example brings to the front.
    EXPECT_EQ(Panel().pages->currentIndex(), 1);
    EXPECT_EQ(MemoText(*Panel().comment), QStringLiteral("A ring of taons\n\nFormula: SE-Gravons.\nLook at the ring."));
    EXPECT_TRUE(dialogs.errors.empty());
}

// An example is shared by every user: Save asks for a name of the user's own, the commentary goes
// with it, and nothing is ever written into the examples folder.
TEST_F(DesktopTest, SavingAnExampleAsksForANameAndNeverWritesIntoTheExamples)
{
    std::filesystem::create_directory(PathOf("examples"));
    const std::string ring = SaveTaonFile("examples/ring.tao", OneTaonAt(1));
    WriteCommentary(CommentName(ring), "A ring", ring);
    // Joins the bytes of the example and of its commentary, so one comparison notices a change to
    // either.
    const auto installed = [&] {
        return fixtures::ReadBytes(ring) + fixtures::ReadBytes(CommentName(ring));
    };
    const std::string before = installed();
    StartWindow();
    Window().Examples().SetFolder(PathOf("examples"));
    Window().Examples().OpenExample(ring);
    // Makes the state differ from the file, so that a save into the example would change its
    // bytes.
    Taons().X[1] = 3;

    // No answer is queued for the save dialog, which counts as cancelling it.
    Ui().save->trigger(); // cancelled: nothing written anywhere
    EXPECT_EQ(Session().FileName, ring);
    // The user picks the example itself and agrees to replace it. The refusal must still come, as
    // one reported error.
    dialogs.saveAnswers.push_back(QString::fromStdString(PathOf("examples/ring.tao")));
    dialogs.yesNoAnswers.push_back(UserDialogs::Answer::Yes); // replace it
    Ui().saveAs->trigger(); // into the examples: refused
    EXPECT_EQ(dialogs.errors.size(), 1u);
    // Called directly, with no menu action between, the same refusal arrives as an exception.
    EXPECT_THROW(Window().Documents().SaveCopy(ring), FileError); // the editor's Save As
    EXPECT_EQ(installed(), before);

    // With a path outside the examples the save goes through, and the session moves on to the new
    // file.
    dialogs.saveAnswers.push_back(QString::fromStdString(PathOf("mine.tao")));
    Ui().save->trigger();
    EXPECT_EQ(Session().FileName, PathOf("mine.tao"));
    EXPECT_TRUE(std::filesystem::exists(PathOf("mine.tao")));

    // The commentary of an example, changed and saved, goes beside a file of the user's own.
    Window().Examples().OpenExample(ring);
    // Opening the example again made it the session's file, so the changed commentary cannot be
    // saved in place: Yes accepts the offer to save, and the next answer gives the new name.
    Panel().comment->setPlainText("My ring");
    dialogs.yesNoAnswers.push_back(UserDialogs::Answer::Yes);
    dialogs.saveAnswers.push_back(QString::fromStdString(PathOf("ours.tao")));
    Window().Documents().OfferToSaveOnLeavingMemo();
    EXPECT_EQ(Session().FileName, PathOf("ours.tao"));
    // The commentary takes the name of the taon file with another ending: ours.tao has ours.txt
    // beside it.
    EXPECT_EQ(fixtures::ReadBytes(PathOf("ours.txt")), "My ring");
    EXPECT_EQ(installed(), before);
}

// The law, Cool, Blockade and the trail length an example's commentary names are set when it
// opens from the menu, as its first lines say.
TEST_F(DesktopTest, AnExampleFromTheMenuSetsTheChoicesItsCommentaryNames)
{
    std::filesystem::create_directory(PathOf("examples"));
    for (const char* name : {"bound-pair", "pe-crystal", "blockade-anchors"}) {
        // The result is used unchecked, so the names in these loops must be those of built-in
        // examples.
        const Example& example = *FindExample(name);
        const std::string file = PathOf("examples/" + QString::fromLatin1(name) + ".tao");
        WriteTaonFile(file, ExampleRecord(example));
        WriteCommentary(CommentName(file), ExampleCommentary(example), file);
    }
    StartWindow();
    Window().Examples().SetFolder(PathOf("examples"));
    // All three open in one window, so each must replace the choices left by the one before.
    // bound-pair comes last because the trail length is checked after the loop.
    for (const char* name : {"pe-crystal", "blockade-anchors", "bound-pair"}) {
        SCOPED_TRACE(name);
        const Example& example = *FindExample(name);
        Window().Examples().OpenExample(PathOf("examples/" + QString::fromLatin1(name) + ".tao"));
        const StepOptions& options = Window().Document().Settings().options;
        EXPECT_EQ(options.law, example.options.law);
        EXPECT_EQ(options.cool, example.options.cool);
        EXPECT_EQ(options.blockade, example.options.blockade);
        // The buttons are indexed by the value of the law, so their order must follow that of the
        // enumeration.
        EXPECT_TRUE(Panel().laws[std::size_t(example.options.law)]->isChecked());
        EXPECT_EQ(Panel().cool->isChecked(), example.options.cool);
        EXPECT_EQ(Ui().blockade->isChecked(), example.options.blockade);
        const QStringList lines = MemoText(*Panel().comment).split('\n');
        // Stops here if the commentary is too short, since the fourth line is read next.
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines[3], "(Explore > Examples sets these when it opens the example.)");
    }
    EXPECT_EQ(Window().Explore().Trails().Length(), FindExample("bound-pair")->trailLength);
    // Keeps the check above meaningful: with a length at least ten times the default, a trail left
    // at its default could not pass.
    EXPECT_GE(FindExample("bound-pair")->trailLength, 10 * TrailStore::DefaultLength);
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(DesktopTest, WithoutExamplesTheMenuSaysSoAndAMissingExampleIsReported)
{
    StartWindow();
    ExampleMenu& examples = Window().Examples();
    // This folder is never created; the menu then holds one greyed line instead of being empty.
    examples.SetFolder(PathOf("nowhere"));
    examples.Refresh();
    ASSERT_EQ(ActionTexts(examples.Menu()), QStringList({"No examples found"}));
    EXPECT_FALSE(examples.Menu()->actions().front()->isEnabled());

    examples.OpenExample(PathOf("nowhere/gone.tao"));
    EXPECT_EQ(dialogs.errors.size(), 1u);
    // A failed open leaves the first page in front and does not turn to the commentary.
    EXPECT_EQ(Panel().pages->currentIndex(), 0);
}

TEST_F(DesktopTest, ExamplesAndTheGuideComeAfterTheExploreMenusOwnItemsAndOpenRecentAfterExit)
{
    StartWindow();
    const QStringList explore = ActionTexts(Ui().explore);
    const qsizetype redo = explore.indexOf(QStringLiteral("Redo"));
    // indexOf gives -1 for an absent item, and any position would count as after that, so Redo
    // must be found first.
    ASSERT_GE(redo, 0);
    // After the menu's first tools, whatever else joins it later.
    const qsizetype examples = explore.indexOf(QStringLiteral("Examples"));
    EXPECT_GT(examples, redo);
    EXPECT_EQ(explore.indexOf(QStringLiteral("User Guide")), examples + 1);
    const QStringList file = ActionTexts(Ui().file);
    // Taken from Exit to the end, so an item added or moved after Exit fails the check.
    EXPECT_EQ(file.mid(file.indexOf(QStringLiteral("Exit"))),
              QStringList({"Exit", "-", "Open Recent", "-", "Export Picture...", "Export Listing..."}));
}

// Every core unless chosen otherwise, at the end of the Explore menu; a choice sets the threads
// of the steps to come, and a new window starts again with every core.
TEST_F(DesktopTest, TheThreadsMenuComesAfterTheGuideStartsWithEveryCoreAndSetsTheStepsThreads)
{
    // Starts from one thread, so that on a machine with several cores the full count seen below
    // can only have been set by opening the window.
    SetStepThreads(1);
    StartWindow();
    // After the items that were there before it.
    const QStringList explore = ActionTexts(Ui().explore);
    EXPECT_GT(explore.indexOf(QStringLiteral("Threads")), explore.indexOf(QStringLiteral("User Guide")));
    QMenu* threads = Window().Threads().Menu();
    const QList<QAction*> choices = threads->actions();
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(choices.front()->text(), QStringLiteral("Every Core (%1)").arg(UsableCores()));
    EXPECT_TRUE(choices.front()->isChecked());
    EXPECT_EQ(StepThreads(), UsableCores());
    // With a single usable core there is no smaller number of threads to choose, so the rest is
    // skipped.
    if (UsableCores() > 1) {
        ASSERT_GE(choices.size(), 2);
        EXPECT_EQ(choices[1]->text(), QStringLiteral("1 Thread"));
        choices[1]->trigger();
        EXPECT_EQ(StepThreads(), 1);
        EXPECT_FALSE(choices.front()->isChecked());
        // Going back to the first choice must restore the full count, and the tests that follow
        // then do not run on one thread.
        choices.front()->trigger();
        EXPECT_EQ(StepThreads(), UsableCores());
    }
}

TEST_F(DesktopTest, OpenRecentKeepsTheLastEightNewestFirstAcrossStartsAndGreysMissingOnes)
{
    std::vector<std::string> files;
    // Counting from zero, files[k - 1] is f followed by k: files[4] is f5.tao and files[8] is
    // f9.tao.
    for (int k = 1; k <= 9; ++k)
        files.push_back(SaveTaonFile(QStringLiteral("f%1.tao").arg(k), OneTaonAt(k)));
    StartWindow();
    EXPECT_FALSE(Window().Recent().Menu()->isEnabled()); // nothing opened yet
    // Nine opens for eight places: the list ends as f9 down to f2, and f1 has dropped out.
    for (const std::string& file : files)
        Window().OpenFile(file);
    // An Open through the dialog moves its file to the front; a failed one adds nothing.
    dialogs.openAnswers = {QString::fromStdString(files[4])};
    Ui().open->trigger();
    dialogs.openAnswers = {QString::fromStdString(PathOf("missing.tao"))};
    Ui().open->trigger();
    ASSERT_EQ(dialogs.errors.size(), 1u);

    QStringList expected;
    // Indexes into files: f5, reopened last, then f9, f8, f7, f6, f4, f3 and f2. The failed open
    // has left no trace.
    for (int k : {4, 8, 7, 6, 5, 3, 2, 1})
        expected << QString::fromStdString(files[std::size_t(k)]);
    EXPECT_EQ(Window().Recent().Files(), expected);

    std::filesystem::remove(files[7]);
    // The first window is destroyed before the second is made, so the list must come back from
    // what was stored.
    window.reset();
    StartWindow();
    RecentFiles& recent = Window().Recent();
    // f8 was deleted after it was listed. It keeps its place and is only greyed.
    recent.Refresh();
    const QList<QAction*> items = recent.Menu()->actions();
    ASSERT_EQ(items.size(), RecentFiles::Kept);
    EXPECT_EQ(recent.Files(), expected); // the remembered file at start-up is already first
    EXPECT_TRUE(items[0]->text().endsWith(QStringLiteral("f5.tao")));
    EXPECT_FALSE(items[2]->isEnabled()); // f8, deleted
    EXPECT_TRUE(items[1]->isEnabled());

    // The last of the eight is f2, which is files[1]; opening it from here moves it to the front
    // as any open does.
    items[7]->trigger();
    EXPECT_EQ(Session().FileName, files[1]);
    EXPECT_EQ(recent.Files().front().toStdString(), files[1]);
}

TEST_F(DesktopTest, SavingUnderANewNameCountsAsRecent)
{
    const std::string first = SaveTaonFile("first.tao", OneTaonAt(1));
    StartWindow();
    Window().OpenFile(first);
    const std::string copy = PathOf("copy.tao");
    dialogs.saveAnswers = {QString::fromStdString(copy)};
    Ui().saveAs->trigger();
    // The copy stands first because it is the newer; the file it was made from keeps its place
    // behind it.
    EXPECT_EQ(Window().Recent().Files(), QStringList({QString::fromStdString(copy), QString::fromStdString(first)}));
}

TEST_F(DesktopTest, ATaonFileDroppedOnThePictureOrTheCommentaryOpensOtherDropsDoNot)
{
    const std::string ring = SaveTaonFile("ring.tao", OneTaonAt(1));
    // The capital ending shows that the case of the extension does not matter.
    const std::string other = SaveTaonFile("other.TAO", OneTaonAt(2));
    const QString text = QString::fromStdString(PathOf("notes.txt"));
    StartWindow();
    Window().show();

    Drop(Ui().picture, text);
    EXPECT_FALSE(dropAccepted);
    // The session is still in the mode it started in, so the refused drop has opened nothing.
    EXPECT_TRUE(Session().SpiralMode);

    Drop(Ui().picture, QString::fromStdString(ring));
    EXPECT_TRUE(dropAccepted);
    EXPECT_EQ(Session().FileName, ring);
    EXPECT_EQ(Remembered().toStdString(), ring);

    const QString memoBefore = MemoText(*Panel().comment);
    // In a Qt text edit the viewport is the widget that receives drops, so the event goes there
    // and not to the edit itself.
    Drop(Panel().comment->viewport(), QString::fromStdString(other));
    EXPECT_EQ(Session().FileName, other);
    // A text edit would by itself insert a dropped address as text; the commentary must stay as it
    // was.
    EXPECT_EQ(MemoText(*Panel().comment), memoBefore);
    EXPECT_EQ(Window().Recent().Files().size(), 2);
    EXPECT_TRUE(dialogs.errors.empty());
}

// A notch zooms by a constant factor about the point under the mouse: the taon there stays there.
// However far out it goes, the picture never collapses; the zoom buttons keep their steps.
TEST_F(DesktopTest, TheWheelZoomsByAConstantFactorAboutThePointUnderTheMouse)
{
    RememberFile(SaveTaonFile("one.tao", OneTaonAt(1)));
    StartWindow();
    // A reference to the live view, so each check below reads the scale and pixels left by the
    // latest event.
    const ViewState& view = Window().Document().State().view;
    ASSERT_EQ(view.Scale, 120);
    // Drawing is what fills in the pixel positions, so it has to come before they are read.
    Window().RedrawImage(); // the pixels of the taons as drawn
    const QPoint taon(view.PixelX[1], view.PixelY[1]);
    // A taon at the centre would stay put under a plain zoom about the centre and prove nothing
    // about the mouse.
    ASSERT_NE(taon.x(), view.CenterX);
    Wheel(120, taon);
    // One notch multiplies by 1.25: 120 becomes 150.
    EXPECT_EQ(view.Scale, 150);
    EXPECT_EQ(QPoint(view.PixelX[1], view.PixelY[1]), taon);
    // Parts of a notch add up: the first 60 only waits, and the second completes 120 and takes 150
    // to 187.5.
    Wheel(60, taon); // half a notch does nothing yet
    EXPECT_EQ(view.Scale, 150);
    Wheel(60, taon);
    EXPECT_EQ(view.Scale, 187.5L);
    // Two notches back divide by 1.25 twice, 187.5 to 150 to 120; the comparison allows for
    // rounding.
    Wheel(-240, taon);
    EXPECT_NEAR(double(view.Scale), 120, 1e-9);
    EXPECT_EQ(QPoint(view.PixelX[1], view.PixelY[1]), taon);

    // Without a limit, 200 notches would divide the scale by 1.25 to the power 200 and leave
    // practically nothing.
    for (int notch = 0; notch < 200; ++notch)
        Wheel(-120, taon);
    EXPECT_GE(view.Scale, MinWheelScale);
    EXPECT_LT(view.Scale, MinWheelScale * WheelZoom::FactorPerNotch);
    // Had the scale been clamped to exactly the minimum, one notch in would only equal this bound.
    // It must exceed it, so the notch that would pass the limit is not taken at all.
    Wheel(120, taon);
    EXPECT_GT(view.Scale, MinWheelScale * WheelZoom::FactorPerNotch);

    const Extended before = view.Scale;
    Panel().zoomIn->click();
    // The button adds a fixed 9 whatever the scale, unlike the wheel's factor.
    EXPECT_EQ(view.Scale, before + 9);
}

TEST_F(DesktopTest, EveryControlWhoseCaptionDoesNotSayWhatItDoesHasATip)
{
    StartWindow();
    const BottomPanelWidgets& ui = Panel();
    std::vector<QWidget*> controls{ui.zoomOut, ui.zoomIn, ui.stopSpin, ui.trackBar, ui.nullVelocities,
                                   ui.shapeLime, ui.shapeRed, ui.timeLabel};
    controls.insert(controls.end(), ui.turns.begin(), ui.turns.end());
    // A set keeps equal tips once, so its size falls below the number of controls as soon as two
    // share a text.
    std::set<QString> tips;
    for (QWidget* control : controls) {
        EXPECT_FALSE(control->toolTip().isEmpty()) << control->metaObject()->className();
        tips.insert(control->toolTip());
    }
    EXPECT_EQ(tips.size(), controls.size()); // each says its own thing
    EXPECT_TRUE(ui.trackBar->toolTip().startsWith(QStringLiteral("Amplitude")));
    EXPECT_TRUE(ui.nullVelocities->toolTip().startsWith(QStringLiteral("Make null of velocity")));
}

TEST_F(DesktopTest, TheUserGuideOpensAtItsContentsAndEveryPageIsReachedByWorkingLinks)
{
    StartWindow();
    const QList<QAction*> explore = Ui().explore->actions();
    const auto open = std::find_if(explore.begin(), explore.end(),
                                   [](const QAction* action) { return action->text() == QStringLiteral("User Guide"); });
    // Stops before the iterator is used if the menu has no such item.
    ASSERT_NE(open, explore.end());
    (*open)->trigger();
    UserGuide& guide = Window().Guide();
    EXPECT_TRUE(guide.isVisible());
    EXPECT_EQ(guide.Browser().source(), UserGuide::Contents);
    EXPECT_TRUE(guide.Browser().toPlainText().startsWith(QStringLiteral("Taltomerix 3 User Guide")));

    // Follow every link from the contents: each target is a page of the guide, every page is
    // reached, and no page shows Markdown unrendered.
    const QStringList pages = QDir(QStringLiteral(":/guide")).entryList({QStringLiteral("*.md")});
    // reached holds every page ever found and toVisit those still to be read. A page is queued
    // only when it is new to reached, so pages that link to each other do not loop for ever.
    std::set<QString> reached{QStringLiteral("index.md")}, toVisit{QStringLiteral("index.md")};
    while (!toVisit.empty()) {
        const QString page = *toVisit.begin();
        toVisit.erase(toVisit.begin());
        QFile file(QStringLiteral(":/guide/") + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        QTextDocument document;
        document.setMarkdown(QString::fromUtf8(file.readAll()));
        // This pair of characters belongs to a Markdown link, so finding it in the rendered text
        // means a link was not recognised.
        EXPECT_FALSE(document.toPlainText().contains(QStringLiteral("]("))) << page.toStdString();
        // A rendered link is a format on a piece of text, so every fragment of every block is
        // looked at.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QString href = fragment.fragment().charFormat().anchorHref();
                // Ordinary text has no address, and web links lead out of the guide, so neither is
                // followed.
                if (href.isEmpty() || href.startsWith(QStringLiteral("http")))
                    continue;
                // The target must equal a page's file name exactly, so a link with a folder or a
                // section mark would count as broken.
                EXPECT_TRUE(pages.contains(href)) << page.toStdString() << " links to " << href.toStdString();
                if (pages.contains(href) && reached.insert(href).second)
                    toVisit.insert(href);
            }
    }
    // Beyond index.md only listed pages enter reached, so equal sizes mean that no page was left
    // without a link to it.
    EXPECT_EQ(reached.size(), std::size_t(pages.size()));
}

} // namespace taon
