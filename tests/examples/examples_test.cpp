/*
 * Checks the catalogue of examples against the program and against the files written from it. Each
 * example is turned into a record by ExampleRecord and loaded into a fresh state, which is then
 * stepped under the example's own options or compared with its listed values. The same record and
 * the text of ExampleCommentary must match the files in Folder, so a change to an example fails
 * here until its files are written again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "documents/commentary.h"
#include "dynamics/law_descriptor.h"
#include "dynamics/run_step.h"
#include "examples/example.h"
#include "model/errors.h"
#include "taon_fixtures.h"

namespace taon {
namespace {

const std::filesystem::path Folder = TALTOMERIX_EXAMPLES_DIR;

TEST(Examples, AtLeastTenThatShowEveryLawCoolBlockadeAndAnnihilation)
{
    const auto& examples = Examples();
    EXPECT_GE(examples.size(), 10u);
    std::set<std::string> names;
    std::set<Law> laws;
    bool cool = false, blockade = false, annihilation = false;
    for (const Example& example : examples) {
        // The second member of insert's result is false for a name already in the set, so this
        // fails on a duplicate. Names must differ because each one becomes a file name in Folder.
        EXPECT_TRUE(names.insert(example.name).second) << example.name;
        EXPECT_EQ(example.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos);
        laws.insert(example.options.law);
        cool |= example.options.cool;
        blockade |= example.options.blockade;
        annihilation |= example.annihilation;
        EXPECT_FALSE(example.taons.empty());
    }
    EXPECT_EQ(laws.size(), 5u);
    EXPECT_TRUE(cool && blockade && annihilation);
}

// Each example runs as the window would run it with the choices its commentary names.
TEST(Examples, EachRunsAThousandStepsUnderItsLawWithoutAFault)
{
    for (const Example& example : Examples()) {
        TaonState state = fixtures::StartedState();
        PicturePoints points;
        LoadSnapshot(ExampleRecord(example), state, points);
        // Counted before the first step, as the count is compared again after the run.
        const int present = CountPresent(state);
        ProbeValues probe;
        for (int step = 1; step <= 1000; ++step) {
            try {
                RunStep(state, points, probe, example.options, ListedValues::Positions);
            } catch (const FloatError& fault) {
                ADD_FAILURE() << example.name << ", step " << step << ": " << fault.what();
                // Leaves the step loop only: the checks below still run on the state the fault
                // left, and the remaining examples still get their turn.
                break;
            }
        }
        for (int slot = 1; slot <= MaxTaons; ++slot) {
            if (state.Present[slot]) {
                EXPECT_TRUE(std::isfinite(state.X[slot]) && std::isfinite(state.Y[slot]) && std::isfinite(state.Z[slot]))
                    << example.name << " slot " << slot;
            }
        }
        // Only annihilation removes taons.
        if (!example.annihilation) {
            EXPECT_EQ(CountPresent(state), present) << example.name;
        }
    }
}

TEST(Examples, TheWrittenFilesAreTheCatalogueWithCommentaries)
{
    for (const Example& example : Examples()) {
        const std::filesystem::path taonFile = Folder / (example.name + ".tao");
        const TaonFileRecord record = ExampleRecord(example);
        // Built from the record's whole range, so zero bytes do not end the string early and a
        // difference in length fails too.
        EXPECT_EQ(fixtures::ReadBytes(taonFile), std::string(record.begin(), record.end())) << example.name;

        const auto commentary = TryReadCommentary(CommentName(taonFile.string()));
        // Has to stop the test, since the lines below dereference the commentary.
        ASSERT_TRUE(commentary) << example.name;
        EXPECT_EQ(*commentary, ExampleCommentary(example));
        // What to choose in the window, in the window's own words.
        EXPECT_NE(commentary->find("Formula: " + std::string(DescriptorOf(example.options.law).caption) + "."), std::string::npos);
        // The equality above ties the file to ExampleCommentary; these searches tie the wording to
        // the example's options, so a text that names the wrong setting fails even when file and
        // generator agree.
        EXPECT_NE(commentary->find(example.options.cool ? "Cool: on." : "Cool: off."), std::string::npos);
        EXPECT_NE(commentary->find(example.options.blockade ? "Blockade: on." : "Blockade: off."), std::string::npos);
        EXPECT_NE(commentary->find("Look at:"), std::string::npos) << example.name;
        // Written with the commentary's line ends.
        EXPECT_NE(fixtures::ReadBytes(CommentName(taonFile.string())).find("\r\n"), std::string::npos);
    }
}

TEST(Examples, ARecordCarriesTheGlobalsAndOnlyTheListedSlots)
{
    for (const Example& example : Examples()) {
        TaonState state = fixtures::StartedState();
        PicturePoints points;
        LoadSnapshot(ExampleRecord(example), state, points);
        EXPECT_EQ(state.Dt, example.dt);
        EXPECT_EQ(state.AnnDistance, example.annDistance);
        EXPECT_EQ(state.AnnOn, example.annihilation ? 1 : 0);
        // Together with the check of each listed slot below, this shows that no other slot is
        // filled. It also catches a slot listed twice: five entries on four different slots would
        // give a count of 4.
        EXPECT_EQ(CountPresent(state), static_cast<int>(example.taons.size())) << example.name;
        for (const ExampleTaon& taon : example.taons) {
            EXPECT_TRUE(state.Present[taon.slot]);
            EXPECT_EQ(state.X[taon.slot], taon.x);
            EXPECT_EQ(state.W[taon.slot], taon.w);
        }
    }
}

} // namespace
} // namespace taon
