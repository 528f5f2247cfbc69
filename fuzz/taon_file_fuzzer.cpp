// libFuzzer target: arbitrary bytes as a taon file. The file is loaded, every law runs a few steps
// from it, and the taon image and the listing are drawn after each law. A file that is too short
// and a floating-point fault are ordinary outcomes; anything else that escapes, and every
// sanitizer report, is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "model/errors.h"
#include "model/listing_text.h"
#include "picture/projection.h"
#include "picture/scene_drawing.h"

namespace taon {

namespace {

constexpr int StepsPerLaw = 3;
constexpr Law AllLaws[] = {Law::E, Law::PE, Law::SE, Law::SPE, Law::PES};

// The file the loader reads: an in-memory file, rewritten for every input.
int InputFd = -1;
std::string InputPath;

QGuiApplication* Application = nullptr;

void WriteInputFile(const std::uint8_t* data, std::size_t size)
{
    if (::ftruncate(InputFd, 0) != 0 || ::pwrite(InputFd, data, size, 0) != static_cast<ssize_t>(size))
        __builtin_trap(); // the harness itself failed, not the program
}

// The run options come from the input too, so that they are explored with it.
StepOptions OptionsFrom(const TaonFileRecord& record)
{
    const std::uint8_t bits = record[TaonRecordLayout::Padding];
    StepOptions options;
    options.cool = bits & 1;
    options.blockade = bits & 2;
    return options;
}

void DrawEverything(const TaonState& state, const PicturePoints& points, ViewState& view, QImage& picture,
                    const QFont& font, bool numbers)
{
    try {
        DrawTaons(picture, font, state, points, view, numbers, false);
    } catch (const FloatError&) {
    }
    for (const ListedValues listed : {ListedValues::Positions, ListedValues::Velocities})
        for (int row = 0; row < ListingRows; ++row)
            for (int column = 0; column < ListingColumns; ++column)
                ListingCell(state, listed, column, row, ',');
}

} // namespace

} // namespace taon

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    using namespace taon;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application = new QGuiApplication(*argc, *argv);
    InputFd = ::memfd_create("taon", MFD_CLOEXEC);
    if (InputFd < 0)
        __builtin_trap();
    InputPath = "/proc/self/fd/" + std::to_string(InputFd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace taon;
    WriteInputFile(data, size);
    TaonFileRecord record{};
    try {
        ReadTaonFile(InputPath, record);
    } catch (const FileError&) {
        return 0; // shorter than a record
    }

    TaonState loaded;
    loaded.Count = MaxTaons;
    PicturePoints loadedPoints;
    LoadSnapshot(record, loaded, loadedPoints);

    const StepOptions fileOptions = OptionsFrom(record);
    const bool numbers = record[TaonRecordLayout::Padding] & 4;
    const QFont font;
    QImage picture(160, 120, QImage::Format_RGB32);
    for (const Law law : AllLaws) {
        TaonState state = loaded;
        PicturePoints points = loadedPoints;
        ViewState view;
        view.Scale = 120;
        SetPictureCentre(view, picture.width(), picture.height());
        StepOptions options = fileOptions;
        options.law = law;
        ProbeValues probe;
        try {
            for (int step = 0; step < StepsPerLaw; ++step)
                RunStep(state, points, probe, options,
                        law == Law::PES ? ListedValues::Velocities : ListedValues::Positions);
        } catch (const FloatError&) {
        }
        DrawEverything(state, points, view, picture, font, numbers);
    }

    // A load and a store copy every field bit for bit.
    TaonFileRecord stored = record;
    StoreSnapshot(loaded, stored);
    if (stored != record)
        __builtin_trap();
    return 0;
}
