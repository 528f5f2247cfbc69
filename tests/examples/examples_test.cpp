#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <utility>
#include <vector>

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
        const int present = CountPresent(state);
        ProbeValues probe;
        for (int step = 1; step <= 1000; ++step) {
            try {
                RunStep(state, points, probe, example.options, ListedValues::Positions);
            } catch (const FloatError& fault) {
                ADD_FAILURE() << example.name << ", step " << step << ": " << fault.what();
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

// What the commentaries say happens, run as the window runs each example under its law.
class ExampleRun {
public:
    explicit ExampleRun(const char* name) : example_(*FindExample(name))
    {
        LoadSnapshot(ExampleRecord(example_), state_, points_);
    }
    // listed: what the listing shows, so what the probe measures.
    void Steps(int n, ListedValues listed = ListedValues::Positions)
    {
        for (int k = 0; k < n; ++k)
            RunStep(state_, points_, probe_, example_.options, listed);
    }
    const TaonState& State() const { return state_; }
    const ProbeValues& Probe() const { return probe_; }
    const Example& Of() const { return example_; }
    Extended Distance(int a, int b) const
    {
        const Extended dx = state_.X[a] - state_.X[b], dy = state_.Y[a] - state_.Y[b], dz = state_.Z[a] - state_.Z[b];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }

private:
    const Example& example_;
    TaonState state_ = fixtures::StartedState();
    PicturePoints points_;
    ProbeValues probe_;
};

TEST(ExampleClaims, AnnihilationEmptiesTenSlotsThenFourteenStayUntilTwoMorePairsMeet)
{
    ExampleRun run("annihilation");
    const std::vector<std::pair<int, int>> presentAfter = {{1000, 16}, {2000, 14}, {15000, 14}, {17000, 12}, {20000, 10}};
    int done = 0;
    for (const auto& [step, present] : presentAfter) {
        run.Steps(step - done);
        done = step;
        EXPECT_EQ(CountPresent(run.State()), present) << "after step " << step;
    }
}

TEST(ExampleClaims, PesShellsSwingInAndOutBetweenTheDistancesNamed)
{
    ExampleRun run("pes-shells");
    ASSERT_EQ(run.Of().options.law, Law::PES);
    std::map<int, std::pair<Extended, Extended>> range; // light slot: nearest and farthest
    for (int step = 0; step < 10000; step += 50) {
        run.Steps(50);
        for (int slot = 2; slot <= 16; ++slot) {
            const Extended r = run.Distance(slot, 1);
            auto [it, added] = range.try_emplace(slot, r, r);
            it->second = {std::min(it->second.first, r), std::max(it->second.second, r)};
        }
    }
    for (const auto& [slot, nearFar] : range) {
        SCOPED_TRACE(slot);
        const auto [nearest, farthest] = nearFar;
        if (slot <= 6) { // from 4: in to about 2, out past 4
            EXPECT_LT(nearest, 2.1L);
            EXPECT_GT(farthest, 4);
        } else if (slot <= 11) { // from 8: out past 10.9 to about 12.7, back to 8
            EXPECT_GT(farthest, 12.4L);
            EXPECT_LT(farthest, 13);
            EXPECT_GT(nearest, 7.5L);
        } else { // from 19: in to within 3, out to about 24
            EXPECT_LT(nearest, 3);
            EXPECT_GT(farthest, 23.5L);
        }
    }
}

TEST(ExampleClaims, CmDriftLeavesThePictureForGood)
{
    ExampleRun run("cm-drift");
    Extended before = 0;
    for (const int steps : {30000, 30000, 40000}) {
        run.Steps(steps);
        EXPECT_GT(run.Probe().CmDistance, before);
        before = run.Probe().CmDistance;
    }
    EXPECT_GT(before, 50); // after 100000 steps; the picture spans about 10 at the first zoom
    run.Steps(1, ListedValues::Velocities); // after a double click on the listing
    EXPECT_GT(run.Probe().CmSpeed, 0);
}

TEST(ExampleClaims, BoundPairStaysTogetherAndItsLongestStretchTurnsWithinItsTrail)
{
    ExampleRun run("bound-pair");
    std::vector<std::pair<int, Extended>> farthest; // step and direction of each longest stretch
    Extended previous = run.Distance(1, 2), before = 0;
    for (int step = 1; step <= 20000; ++step) {
        run.Steps(1);
        const Extended now = run.Distance(1, 2);
        ASSERT_GT(now, 0.9L) << step;
        ASSERT_LT(now, 1.5001L) << step;
        if (previous > before && previous >= now && step > 1)
            farthest.push_back({step - 1, std::atan2(run.State().Z[1] - run.State().Z[2], run.State().X[1] - run.State().X[2])});
        before = previous;
        previous = now;
    }
    // Rounds within the trail the menu sets, each stretching another way.
    ASSERT_GE(farthest.size(), 8u);
    EXPECT_LE(farthest[7].first, run.Of().trailLength);
    for (std::size_t k = 1; k < farthest.size(); ++k)
        EXPECT_GT(std::abs(std::remainder(farthest[k].second - farthest[k - 1].second, 2 * 3.14159265358979323846L)), 0.5L)
            << k;
}

TEST(Examples, TheWrittenFilesAreTheCatalogueWithCommentaries)
{
    for (const Example& example : Examples()) {
        const std::filesystem::path taonFile = Folder / (example.name + ".tao");
        const TaonFileRecord record = ExampleRecord(example);
        EXPECT_EQ(fixtures::ReadBytes(taonFile), std::string(record.begin(), record.end())) << example.name;

        const auto commentary = TryReadCommentary(CommentName(taonFile.string()));
        ASSERT_TRUE(commentary) << example.name;
        EXPECT_EQ(*commentary, ExampleCommentary(example));
        // What to choose in the window, in the window's own words.
        EXPECT_NE(commentary->find("Formula: " + std::string(DescriptorOf(example.options.law).caption) + "."), std::string::npos);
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
