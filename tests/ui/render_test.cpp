// "taltomerix3 render": the window's own picture, drawn without a window.
#include <QAction>
#include <QDir>
#include <QImage>
#include <QTest>

#include <sstream>

#include "app/command_line.h"
#include "app/render_command.h"
#include "documents/quoted_name.h"
#include "taon_fixtures.h"
#include "ui/explore_tools.h"
#include "ui/picture_widget.h"
#include "ui/window_layout.h"
#include "window_fixture.h"

namespace taon {

namespace {

// Keeps a window and the render command side by side on the same easy square, so that a test can
// take both through the same steps and compare their pictures. Render goes through RunCommandLine
// in this process, and its files land in the fixture's folder, where Written finds them.
class RenderTest : public WindowTest {
protected:
    void SetUp() override
    {
        square = PathOf("square.tao");
        fixtures::WriteBytes(square, fixtures::EasySquareFileBytes());
        RememberFile(PathOf("missing.tao")); // the window starts on the easy square too
        // A frame would narrow the picture area, and the window centres its picture on its width
        // frame included; the rendered picture is that of a window with no frame.
        StartWindow().setWindowFlag(Qt::FramelessWindowHint);
        Window().show(); // the window draws its start-up picture as it shows
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    // Puts the command and the current value of square before the arguments, so a test can set
    // square to another file first. Messages of several calls in one test pile up in err.
    int Render(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"render", square});
        std::ostringstream out;
        return RunCommandLine(args, '.', out, err);
    }
    // QImage's == also compares the format, and a PNG may load in another one than the window
    // draws in, hence the conversion.
    QImage Written(const QString& name) { return QImage(folder.path() + "/" + name).convertToFormat(QImage::Format_RGB32); }
    const QImage& Shown() { return Ui().picture->Picture(); }
    std::string SizeOfWindowPicture() { return std::to_string(Shown().width()) + "x" + std::to_string(Shown().height()); }

    std::string square;
    std::ostringstream err;
};

TEST_F(RenderTest, EasySquareIsThePictureOfTheWindowPixelForPixel)
{
    ASSERT_EQ(Render({"--output", PathOf("start.png"), "--size", SizeOfWindowPicture()}), ExitOk) << err.str();
    EXPECT_EQ(Written("start.png"), Shown());

    Ui().showNumbers->trigger();
    // Six batches of 7 steps in the window stand against --steps 42 in the command, so the picture
    // must not depend on the batches.
    RunSteps(42, 7);
    ASSERT_EQ(Render({"--output", PathOf("later.png"), "--size", SizeOfWindowPicture(), "--steps", "42", "--numbers"}),
              ExitOk)
        << err.str();
    EXPECT_EQ(Written("later.png"), Shown());
}

TEST_F(RenderTest, DefaultSizeIsThatOfTheWindowsPictureArea)
{
    EXPECT_EQ(Shown().size(), StartUpPictureAreaSize());
    ASSERT_EQ(Render({"--output", PathOf("default.png")}), ExitOk) << err.str();
    EXPECT_EQ(Written("default.png"), Shown());
}

TEST_F(RenderTest, FramesAreNamedCountedAndStepsApart)
{
    ASSERT_EQ(Render({"--output", PathOf("movie.png"), "--frames", "3", "--every", "5", "--steps", "2"}), ExitOk)
        << err.str();
    EXPECT_EQ(QDir(folder.path()).entryList({"movie*"}, QDir::Files),
              (QStringList{"movie-000001.png", "movie-000002.png", "movie-000003.png"}));
    for (int frame = 0; frame < 3; ++frame) {
        // Frame 0 comes after 2 steps, frame 1 after 7 and frame 2 after 12: --steps counts up to
        // the first frame, --every between frames.
        const std::string steps = std::to_string(2 + 5 * frame);
        ASSERT_EQ(Render({"--output", PathOf("single.png"), "--steps", steps}), ExitOk) << err.str();
        EXPECT_EQ(Written(QString("movie-%1.png").arg(frame + 1, 6, 10, QChar('0'))), Written("single.png"))
            << "frame " << frame + 1;
    }
    // The dot in the directory b.c does not start a file suffix: the number goes after the whole
    // path.
    EXPECT_EQ(FrameName("/a/b.c/film", 12), "/a/b.c/film-000012.png");
}

TEST_F(RenderTest, FramesOfAnEarlierLongerRenderAreNamedInAWarningAndKept)
{
    ASSERT_EQ(Render({"--output", PathOf("movie.png"), "--frames", "5"}), ExitOk) << err.str();
    EXPECT_EQ(err.str(), "");
    // Frames 4 and 5 of the first render are not overwritten, so the warning names frame 4, the
    // first one left over.
    ASSERT_EQ(Render({"--output", PathOf("movie.png"), "--frames", "3"}), ExitOk) << err.str();
    // rfind from position 0 matches only at the start; the first render left err empty, so the
    // warning is its first text.
    EXPECT_EQ(err.str().rfind("Warning: " + QuotedName(PathOf("movie-000004.png")) + " and the frames after it are from an "
                              "earlier render", 0), 0u) << err.str();
    EXPECT_EQ(QDir(folder.path()).entryList({"movie*"}, QDir::Files).size(), 5);
}

TEST_F(RenderTest, AFaultKeepsTheFramesWrittenBeforeIt)
{
    // Two taons on the same place: the first step's forces divide by their distance, zero.
    const std::string pair = PathOf("pair.tao");
    fixtures::WriteBytes(pair, fixtures::TaonFileBytes({.dt = 0.01L}, {{.slot = 3, .a = 1, .b = 1, .x = 0.5L},
                                                                      {.slot = 4, .a = 1, .b = 1, .x = 0.5L}}));
    std::ostringstream out;
    const int status =
        RunCommandLine({"render", pair, "--output", PathOf("fault.png"), "--law", "PES", "--frames", "3"}, '.', out, err);
    // The first frame is the picture before any step, so it is already written when step 1 fails:
    // one of three.
    EXPECT_EQ(status, ExitFloatFault);
    EXPECT_EQ(err.str().rfind("step 1: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("\n1 of 3 frames were written.\n"), std::string::npos) << err.str();
    EXPECT_EQ(QDir(folder.path()).entryList({"fault*"}, QDir::Files), QStringList{"fault-000001.png"});
}

TEST_F(RenderTest, TrailsAreThoseTheWindowDraws)
{
    window->Explore().SetTrailsShown(true);
    RunSteps(30, 5);
    ASSERT_EQ(Render({"--output", PathOf("trail.png"), "--size", SizeOfWindowPicture(), "--steps", "30", "--trail",
                      "2000"}),
              ExitOk)
        << err.str();
    EXPECT_EQ(Written("trail.png"), Shown());
}

// Lime pixels of the picture, and whether any lies within the margin of the edges.
struct LimeCount {
    int pixels = 0;
    bool nearEdge = false;
};
// Counts exact opaque lime only, so a blended pixel is left out. With a margin of 8 in a 200x100
// picture, nearEdge stays false for pixels with x from 8 to 191 and y from 8 to 91; with margin 0
// it is never set.
LimeCount CountLime(const QImage& picture, int margin)
{
    LimeCount count;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == 0xff00ff00) {
                ++count.pixels;
                count.nearEdge |= x < margin || y < margin || x >= picture.width() - margin ||
                                  y >= picture.height() - margin;
            }
    return count;
}

TEST_F(RenderTest, FitPutsEveryTaonInsideAndFollowKeepsTheTaonAtTheMiddle)
{
    // Two taons 10 units apart, 1200 pixels at the start-up zoom; slot 1 is empty, so the marker
    // and "Cm" stay in the corner.
    square = PathOf("wide.tao");
    fixtures::WriteBytes(square, fixtures::TaonFileBytes({}, {fixtures::Taon{.slot = 2, .x = -5, .v = 1},
                                                              fixtures::Taon{.slot = 4, .x = 5, .z = 1}}));
    // At 120 pixels a unit the taons lie 600 pixels either side of the middle, far outside a
    // picture 200 wide, so no lime shows without --fit.
    ASSERT_EQ(Render({"--output", PathOf("plain.png"), "--size", "200x100"}), ExitOk) << err.str();
    EXPECT_EQ(CountLime(Written("plain.png"), 0).pixels, 0);
    ASSERT_EQ(Render({"--output", PathOf("fitted.png"), "--size", "200x100", "--fit"}), ExitOk) << err.str();
    const LimeCount fitted = CountLime(Written("fitted.png"), 8);
    EXPECT_EQ(fitted.pixels, 8);
    EXPECT_FALSE(fitted.nearEdge);

    // Slot 2 has a velocity, so over frames at 0, 3000 and 6000 steps the picture must move with
    // it to keep lime at 100, 50, the middle of 200x100.
    ASSERT_EQ(Render({"--output", PathOf("follow.png"), "--size", "200x100", "--frames", "3", "--every", "3000",
                      "--follow", "2"}),
              ExitOk)
        << err.str();
    for (const char* frame : {"follow-000001.png", "follow-000002.png", "follow-000003.png"})
        EXPECT_EQ(Written(frame).pixel(100, 50), 0xff00ff00) << frame;
}

} // namespace

} // namespace taon
