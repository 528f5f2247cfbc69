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

// The farthest any present taon is from the taons' mean position, and the fastest one's speed.
Extended Spread(const TaonState& state)
{
    Extended x = 0, y = 0, z = 0;
    const int present = CountPresent(state);
    for (int slot = 1; slot <= MaxTaons; ++slot)
        if (state.Present[slot]) {
            x += state.X[slot] / present;
            y += state.Y[slot] / present;
            z += state.Z[slot] / present;
        }
    Extended farthest = 0;
    for (int slot = 1; slot <= MaxTaons; ++slot)
        if (state.Present[slot])
            farthest = std::max(farthest, std::hypot(std::hypot(state.X[slot] - x, state.Y[slot] - y), state.Z[slot] - z));
    return farthest;
}

Extended FastestSpeed(const TaonState& state)
{
    Extended fastest = 0;
    for (int slot = 1; slot <= MaxTaons; ++slot)
        if (state.Present[slot])
            fastest = std::max(fastest, std::sqrt(state.V[slot] * state.V[slot] + state.U[slot] * state.U[slot] +
                                                  state.W[slot] * state.W[slot]));
    return fastest;
}

Extended NearestPair(const ExampleRun& run)
{
    Extended nearest = INFINITY;
    for (int a = 1; a <= MaxTaons; ++a)
        for (int b = a + 1; b <= MaxTaons; ++b)
            if (run.State().Present[a] && run.State().Present[b])
                nearest = std::min(nearest, run.Distance(a, b));
    return nearest;
}

TEST(ExampleClaims, TheCoolingCloudSettlesIntoATightBallWithinAFewThousandSteps)
{
    ExampleRun run("cooling-cloud");
    ASSERT_TRUE(run.Of().options.cool);
    const Extended wide = Spread(run.State());
    run.Steps(3000);
    EXPECT_LT(Spread(run.State()), wide / 20);
    EXPECT_LT(FastestSpeed(run.State()), 1e-3L);
}

TEST(ExampleClaims, ThePeLatticeContractsToACrystalThatRestsForTenThousandSteps)
{
    ExampleRun run("pe-crystal");
    ASSERT_TRUE(run.Of().options.cool);
    EXPECT_GT(Spread(run.State()), 4.5L); // half of about 5.4 wide, corner to corner
    run.Steps(4000);
    for (int rest = 0; rest < 4; ++rest) {
        SCOPED_TRACE(4000 + 2000 * rest);
        EXPECT_NEAR(double(NearestPair(run)), 1.64, 0.01);
        EXPECT_LT(FastestSpeed(run.State()), 1e-4L);
        EXPECT_LT(Spread(run.State()), 3.1L); // about 3.5 wide
        run.Steps(2000);
    }
}

TEST(ExampleClaims, TheSeRingTurnsWholeThenBreaksUp)
{
    ExampleRun run("se-ring");
    for (int step = 0; step < 12000; step += 1000) {
        run.Steps(1000);
        EXPECT_NEAR(double(Spread(run.State())), 1, 0.01) << step + 1000;
    }
    run.Steps(8000);
    EXPECT_GT(Spread(run.State()), 2); // clumps, no ring
}

TEST(ExampleClaims, TheSpeTetrahedronBreathesBetweenTheEdgesNamedAndKeepsItsShape)
{
    ExampleRun run("spe-tetrahedron");
    Extended shortest = INFINITY, longest = 0;
    for (int step = 0; step < 20000; step += 20) {
        run.Steps(20);
        Extended low = INFINITY, high = 0;
        for (int a : {1, 2, 3, 4})
            for (int b = a + 1; b <= 4; ++b) {
                low = std::min(low, run.Distance(a, b));
                high = std::max(high, run.Distance(a, b));
            }
        ASSERT_LT(high - low, 1e-3L) << step; // a regular tetrahedron still
        shortest = std::min(shortest, low);
        longest = std::max(longest, high);
    }
    EXPECT_NEAR(double(shortest), 2.4, 0.05);
    EXPECT_NEAR(double(longest), 3.1, 0.01);
}

TEST(ExampleClaims, TheEClusterChurnsWithoutFlyingApart)
{
    ExampleRun run("e-cluster");
    Extended widest = 0, narrowest = INFINITY;
    for (int step = 0; step < 30000; step += 500) {
        run.Steps(500);
        widest = std::max(widest, Spread(run.State()));
        narrowest = std::min(narrowest, Spread(run.State()));
    }
    EXPECT_LT(widest, 2.5L);
    EXPECT_GT(widest - narrowest, 0.5L); // breathing
}

TEST(ExampleClaims, BlockadeHoldsTheCornersAndTheSlidersAndTheFreeTaonsNeverEscape)
{
    ExampleRun run("blockade-anchors");
    ASSERT_TRUE(run.Of().options.blockade);
    const TaonState start = run.State();
    Extended slid = 0;
    for (int step = 0; step < 20000; step += 500) {
        run.Steps(500);
        for (int slot = 41; slot <= 48; ++slot) {
            EXPECT_EQ(run.State().Y[slot], start.Y[slot]);
            EXPECT_EQ(run.State().Z[slot], start.Z[slot]);
            if (slot >= 45)
                EXPECT_EQ(run.State().X[slot], start.X[slot]);
            else
                slid = std::max(slid, std::abs(run.State().X[slot] - start.X[slot]));
        }
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_LT(std::hypot(std::hypot(run.State().X[slot], run.State().Y[slot]), run.State().Z[slot]), 2);
    }
    EXPECT_GT(slid, 0.5L); // to and fro along x
}

TEST(ExampleClaims, TheBalancedCentreStaysPut)
{
    ExampleRun run("cm-balanced");
    for (int step = 0; step < 10000; step += 1000) {
        run.Steps(1000);
        EXPECT_LT(std::abs(run.Probe().CmDistance), 1e-12L);
    }
    run.Steps(1, ListedValues::Velocities);
    EXPECT_LT(std::abs(run.Probe().CmSpeed), 1e-12L);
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
