/*
 * Renders a taon file to one PNG or to a numbered series, without a display. Execute converts the
 * options, loads the state, starts an offscreen Qt application and then loops over the frames:
 * advance the state, adjust the view, draw, write. State, view, trails and the image itself are
 * carried from one frame to the next, so the frames must be made in order. Interruptions and
 * floating-point faults leave through one common ending that says what was written; other errors
 * are thrown to the caller.
 */
#include "app/render_command.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/exit_status.h"
#include "app/interruption.h"
#include "app/option_values.h"
#include "app/run_progress.h"
#include "documents/run_input.h"
#include "app/same_file.h"
#include "documents/quoted_name.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/run_step.h"
#include "explore/trail_store.h"
#include "model/errors.h"
#include "picture/picture_file.h"
#include "picture/projection.h"
#include "picture/scene_drawing.h"
#include "picture/trail_drawing.h"
#include "picture/view_commands.h"
#include "picture/view_framing.h"
#include "ui/window_layout.h"

namespace taon {

namespace {

// Qt's own notes (XDG_RUNTIME_DIR not set, say) mean nothing to the user of a command that
// reports its own errors; only its critical and fatal messages get through.
QtMessageHandler qtMessages = nullptr;

void DropQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // qtMessages is the handler that was installed before this one, kept by OffscreenApplication
    // so that serious messages can still be passed on.
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtMessages)
        qtMessages(type, context, message);
}

// Text needs a Qt application for its fonts, and the window's layout for the default size.
// Rendering shows no window, so it asks for no display: the offscreen platform, whatever
// QT_QPA_PLATFORM says (an argument takes precedence).
std::unique_ptr<QApplication> OffscreenApplication()
{
    // An application that already exists is used as it is and is not owned here, so the caller
    // gets a null pointer and must not use the result to reach the application.
    if (QCoreApplication::instance())
        return nullptr;
    qtMessages = qInstallMessageHandler(DropQtNotes);
    // QApplication keeps references to argc and argv for its whole life and may change them, so
    // they are static and writable rather than locals or string literals.
    static int argc = 3;
    static char name[] = "taltomerix3", option[] = "-platform", platform[] = "offscreen";
    static char* argv[] = {name, option, platform, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}

// The view of the taon image after the window's start-up, for a picture area of the given size.
ViewState StartUpView(int width, int height)
{
    ViewState view;
    view.Scale = HomeScale;
    SetPictureCentre(view, width, height);
    return view;
}

// Frames after the last one written, left by an earlier and longer render into the same names,
// would become part of a video made of all of them: they are not ours to delete, so the user hears
// of them.
void WarnOfOlderFrames(const Console& console, const std::string& output, int written)
{
    // Looks up just the first name after the last frame written: after 10 frames of movie.png that
    // is movie-000011.png. The error_code overload does not throw, so a failed lookup counts as no
    // such file and gives no warning.
    const std::string next = FrameName(output, written + 1);
    std::error_code ignored;
    if (std::filesystem::exists(next, ignored))
        console.err << "Warning: " << QuotedName(next)
                    << " and the frames after it are from an earlier render; a video made of "
                    << QuotedName(FrameName(output, 1)) << " and on (ffmpeg's -i with %06d) would show them too.\n";
}

} // namespace

std::string FrameName(const std::string& output, int frame)
{
    const std::filesystem::path path(output);
    char number[16];
    // Six digits are a minimum, not a limit: frame 7 gives "-000007" and frame 1234567 gives
    // "-1234567". The longest int still fits the buffer. An output "out/movie" without an
    // extension becomes "out/movie-000007.png".
    std::snprintf(number, sizeof number, "-%06d", frame);
    const std::string extension = path.has_extension() ? path.extension().string() : ".png";
    return (path.parent_path() / (path.stem().string() + number + extension)).string();
}

RenderCommand::RenderCommand(CLI::App& program)
    : parser_(*program.add_subcommand("render", "Draw the picture of INPUT.tao as the window shows it, as PNG."))
{
    AddFileOption(parser_, "INPUT.tao", input_, "The taon file to draw, with its dt, annihilation distance and switch")
        ->required()
        ->type_name("");
    AddFileOption(parser_, "--output", output_, "Where to write the picture")->required()->type_name("PICTURE.png");
    sizeOption_ = parser_.add_option("--size", size_, "The picture's size in pixels (the window's picture area unless given)")
                      ->type_name("WxH");
    parser_.add_option("--steps", steps_, "Run that many steps first, as \"run\" does (none unless given)")
        ->type_name("N");
    stepOptions_.Declare(parser_);
    trailOption_ = parser_.add_option("--trail", trail_, "Draw the trails of the last N steps under the points")
                       ->type_name("N");
    parser_.add_flag("--numbers", numbers_, "Draw the slot numbers, as Show Numbers of Points does");
    parser_.add_flag("--fit", fit_,
                     "Zoom and shift the first picture so that every taon lies inside, as Fit View does");
    followOption_ = parser_.add_option("--follow", follow_,
                                       "Keep the centre of mass (cm) or the taon of SLOT at the middle of each picture")
                        ->type_name("cm|SLOT");
    framesOption_ = parser_.add_option("--frames", frames_, "Write F pictures, PICTURE-000001.png and on")->type_name("F");
    // needs() makes the parser refuse --every without --frames, so Execute does not check for it.
    everyOption_ = parser_.add_option("--every", every_, "The steps between two frames (1 unless given)")
                       ->type_name("M")
                       ->needs(framesOption_);
    parser_.add_flag("-q,--quiet", quiet_, "Show no progress line, even on a terminal");
    parser_.footer("Exit status: 0 done, 1 a file could not be read or written or a picture could not be made,\n"
                   "2 wrong arguments, 3 a floating-point fault (the frames written before it stay),\n"
                   "128 + the signal's number when a signal stopped it (130 Ctrl+C, 143 SIGTERM;\n"
                   "the frames written before it stay).");
}

std::string RenderCommand::Synopsis() const
{
    return "  taltomerix3 render INPUT.tao --output PICTURE.png [--size WxH] [--steps N]\n"
           "                  [--law " +
           LawNames("|", "|") +
           "] [--dt X] [--cool] [--blockade] [--threads N]\n"
           "                  [--trail N] [--numbers] [--fit] [--follow cm|SLOT] [--frames F [--every M]]\n"
           "                  [--quiet]\n"
           "                                   draw the picture of INPUT (after N steps) as PNG;\n"
           "                                   with --frames, F pictures M steps apart\n";
}

int RenderCommand::Execute(const Console& console)
{
    // A plain value, not an optional: g++ 12 takes an optional's payload for uninitialised here.
    const bool sizeGiven = sizeOption_->count() > 0;
    const PictureSize givenSize = sizeGiven ? PictureSizeOption(size_) : PictureSize{};
    // The option values are converted before the input is read and before Qt starts, so a wrong
    // argument costs neither.
    const std::int32_t steps = StepCountOption(steps_);
    const bool drawTrails = trailOption_->count() > 0;
    // Without --trail the store still gets a length of 1, but nothing is recorded in it and it is
    // not drawn.
    const int trailLength = drawTrails ? WholeNumberOption("--trail", trail_, 1, TrailStore::MaxLength) : 1;
    const std::int32_t frames = framesOption_->count() ? WholeNumberOption("--frames", frames_, 1) : 1;
    const std::int32_t every = everyOption_->count() ? WholeNumberOption("--every", every_, 1) : 1;
    const StepOptions options = stepOptions_.Options();
    stepOptions_.ApplyThreads();
    const std::optional<int> followed = followOption_->count() ? FollowOption(follow_) : std::nullopt;
    // The numbering depends on whether --frames was given, not on its value: --frames 1 writes
    // PICTURE-000001.png, while no --frames writes PICTURE.png itself.
    const auto pictureName = [&](int frame) { return framesOption_->count() ? FrameName(output_, frame) : output_; };
    RefuseTheSameFile("--output", pictureName(1), "INPUT.tao", input_);
    TaonFileRecord record{};
    PicturePoints points;
    TaonState state = LoadRunInput(input_, stepOptions_.Dt(), record, points);

    // Must exist before the window layout, the font and the drawing are used. It is declared ahead
    // of the font and the image, so it is also destroyed after them.
    const auto application = OffscreenApplication();
    const QSize windowPicture = StartUpPictureAreaSize();
    const PictureSize size = sizeGiven ? givenSize : PictureSize{windowPicture.width(), windowPicture.height()};
    const QFont font = WindowFont();
    ViewState view = StartUpView(size.width, size.height);
    QImage picture(size.width, size.height, QImage::Format_RGB32);
    // A QImage that could not be allocated is null rather than an exception. The largest --size,
    // 16384 x 16384 at four bytes a pixel, takes 1 GiB, so this can happen.
    if (picture.isNull())
        throw TaonError("There is not enough memory for a picture of " + std::to_string(size.width) + " x " +
                        std::to_string(size.height) + " pixels.");
    TrailStore trails(trailLength);
    TrailDrawing trailDrawing(trails);

    ProbeValues probe;
    // The steps of --steps come before the first frame and --every steps before each later one:
    // --steps 100 --frames 10 --every 5 makes 100 + 9 * 5 = 145. The product of two 32-bit counts
    // may not fit 32 bits, so it is taken in 64.
    const std::int64_t totalSteps = steps + std::int64_t(frames - 1) * every;
    RunProgress progress(console.err, console.errIsTerminal && !quiet_, totalSteps);
    std::int64_t done = 0;
    int written = 0;
    // The end of a render that stopped early: what stopped it, and what it left.
    const auto stopped = [&](const std::string& why, int status) {
        // Progress and the reason go to the same stream, so the progress is finished before the
        // reason is written.
        progress.Finish();
        console.err << why << '\n';
        if (framesOption_->count()) {
            console.err << written << " of " << frames << " frames were written.\n";
            WarnOfOlderFrames(console, output_, written);
        }
        return status;
    };
    const auto fault = [&](const std::string& where, const FloatError& error) {
        return stopped(where + ": " + error.what(), ExitFloatFault);
    };
    // False when an interruption stopped it before the count.
    const auto advance = [&](std::int64_t count) {
        // The signal is asked for before each step, so a stop falls between two whole steps. done
        // rises after RunStep returns; when that throws, done still counts the completed steps. A
        // count of 0, as for the first frame without --steps, returns true at once.
        for (std::int64_t k = 0; k < count; ++k) {
            if (InterruptingSignal())
                return false;
            RunStep(state, points, probe, options, ListedValues::Positions);
            ++done;
            // Trails take in each step, not just those that become frames, so --every does not
            // thin them out.
            if (drawTrails)
                trails.Record(state, points);
            progress.StepDone(done);
        }
        return true;
    };
    const auto interrupted = [&] {
        return stopped("Interrupted after " + std::to_string(done) + " of " + std::to_string(totalSteps) + " steps.",
                       InterruptedExitStatus(InterruptingSignal()));
    };
    for (int frame = 1; frame <= frames; ++frame) {
        bool advanced = false;
        try {
            advanced = advance(frame == 1 ? steps : every);
        } catch (const FloatError& error) {
            // done holds the completed steps, so the fault lies in the next one: with 41 done the
            // message names step 42.
            return fault("step " + std::to_string(done + 1), error);
        }
        if (!advanced)
            return interrupted();
        // Fitting happens once, and the view then carries over to the later frames, so the zoom
        // does not jump with the taons. Following comes after it and is repeated for each frame,
        // so it has the last word on the middle of the picture.
        if (fit_ && frame == 1)
            FitView(state, points, view, size.width, size.height, FitMargin(size.width, size.height));
        // followed is empty both for cm and without --follow, so count() has to decide. When
        // FollowedPoint gives no point, the view stays as it was.
        if (followOption_->count())
            if (const auto point = FollowedPoint(state, points, followed))
                FollowPoint(view, *point);
        try {
            DrawTaons(picture, font, state, points, view, numbers_, false, drawTrails ? &trailDrawing : nullptr);
        } catch (const FloatError& error) {
            // The steps themselves are complete here, so the message names done and not done + 1,
            // unlike a fault while stepping.
            return fault("drawing step " + std::to_string(done), error);
        }
        try {
            WritePng(pictureName(frame), picture, 1, PipeWrites::WaitWhenFull);
        } catch (const FileError&) {
            // A wait on a pipe that a signal cut short.
            if (InterruptingSignal())
                return interrupted();
            // With no signal noted, the write failed for a reason of its own, and the error goes
            // on to the caller.
            throw;
        }
        // Raised after the write has returned, so the count in the messages, and the search for
        // older frames that starts from it, leave out a frame that failed.
        ++written;
    }
    progress.Finish();
    // A render that reached its end can also be shorter than an earlier one, so the warning is
    // given here as well as after a stop.
    if (framesOption_->count())
        WarnOfOlderFrames(console, output_, written);
    return ExitOk;
}

} // namespace taon
