/*
 * Builds the fixed list of shipped examples, each by a function that works out the starting taons
 * and returns them with the law, the time step and the commentary. Taon fields left out take the
 * defaults of ExampleTaon: A and B of 1, at the origin, at rest. Examples gathers the results
 * once, in menu order, and FindExample searches them by name. The commentaries quote counts,
 * distances and step numbers that belong to these starting values, so text and numbers have to
 * change together.
 */
#include <cmath>

#include "dynamics/laws.h"
#include "examples/example.h"
#include "examples/example_shapes.h"
#include "model/exponential.h"
#include "model/sine_cosine.h"

namespace taon {

namespace {

// Appends to its own copy of first, so the caller's list stays as it was; slot numbers are not
// checked for duplicates.
std::vector<ExampleTaon> Joined(std::vector<ExampleTaon> first, const std::vector<ExampleTaon>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Example BoundPair()
{
    // Each taon circles the middle at half the distance; 0.8 of the circling speed makes the
    // orbit an ellipse, which turns because the pull is not an inverse square near the pair.
    const Extended distance = 1.5L, half = distance / 2;
    // The E law's pull for A = B = 1 at the full distance: exp(-1/1.5) / 1.5^2 = 0.513 / 2.25 =
    // 0.228. Other values of A or B in the taons below would have to enter here too.
    const Extended pull = Exponential(-1 / distance) / (distance * distance);
    // A circle of radius R needs the pull v^2 / R. The radius is half the distance, since both
    // taons move, so the circling speed is sqrt(0.228 * 0.75) = 0.414 and 0.8 of it is 0.331.
    const Extended speed = 0.8L * std::sqrt(pull * half);
    return {.name = "bound-pair",
            .title = "A bound pair: an orbit that turns",
            .options = {Law::E},
            .dt = 0.003L,
            .taons = {{.slot = 1, .x = half, .w = speed}, {.slot = 2, .x = -half, .w = -speed}},
            .trailLength = 20000,
            .description =
                "Two equal taons circle their common middle. They start a little slower than a circle "
                "needs, so each orbit is an ellipse; since the E law pulls with a*b*exp(-b/r)/r^2, "
                "weaker than an inverse square close in, the ellipse turns a little every round and "
                "the path draws a rosette.\n\n"
                "Look at: the pair staying together, and the direction of its longest stretch "
                "turning from round to round; a round takes about 2200 steps, so the rosette needs "
                "a long trail (Explore > Show Trails; the menu sets the length). Long Vector Cm follows taon 1 alone (slots 3, "
                "5 and 7 hold no mass) and swings with its distance from the middle."};
}

Example Cluster()
{
    std::vector<ExampleTaon> taons = Cloud(1, 12, 1, 0.15L, 7);
    CentreOnTheOrigin(taons);
    return {.name = "e-cluster",
            .title = "A small cluster held by the E law",
            .options = {Law::E},
            .dt = 0.002L,
            .taons = taons,
            .description =
                "Twelve equal taons in a ball of radius 1 with small random velocities. The E law "
                "attracts at every distance, but its pull fades to nothing below about b/2: taons "
                "that come very close pass through each other instead of crashing.\n\n"
                "Look at: the cluster breathing and churning without flying apart; now and then a "
                "taon swings far out and falls back. Turn the picture with the buttons or a drag "
                "to see that it is a ball, not a disc."};
}

Example CoolingCloud()
{
    std::vector<ExampleTaon> taons = Cloud(1, 20, 1.5L, 0.3L, 5, 1, 0.5L);
    CentreOnTheOrigin(taons);
    // The options go by position: the law, then Cool, then Blockade (see BlockadeAnchors). Cooling
    // by 1% a step would by itself halve a velocity in about 69 steps, as 0.99^69 = 0.50.
    return {.name = "cooling-cloud",
            .title = "Cool: a warm cloud settles into a ball",
            .options = {Law::E, true},
            .dt = 0.002L,
            .taons = taons,
            .description =
                "Twenty taons in a wide, warm cloud. With Cool checked every velocity loses 1% per "
                "step, so the motion dies away and the E law gathers the cloud into a tight ball "
                "within a few thousand steps.\n\n"
                "Look at: the cloud falling together and stopping. Run it once with Cool unchecked "
                "to compare: then it churns on for ever."};
}

Example PeCrystal()
{
    std::vector<ExampleTaon> taons;
    // Just above e, where 1 - ln r changes sign: ln 2.72 = 1.0006, so nearest neighbours start
    // with a very slight attraction.
    const Extended spacing = 2.72L;
    int slot = 1;
    // The slot is 1 + 9(i + 1) + 3(j + 1) + (k + 1): slot 1 is the corner at -2.72 on every axis,
    // slot 14 the middle taon at the origin. The loops run evenly about 0, so the lattice needs no
    // centring.
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            for (int k = -1; k <= 1; ++k)
                taons.push_back({.slot = slot++, .x = spacing * i, .y = spacing * j, .z = spacing * k});
    return {.name = "pe-crystal",
            .title = "PE law: a lattice that settles into a crystal",
            .options = {Law::PE, true},
            .dt = 0.01L,
            .taons = taons,
            .description =
                "Twenty-seven taons on a cube lattice with the spacing e = 2.718. Under the PE law, "
                "f = a*b*r^(b/r)*(1-ln r)/r^2, partners nearer than e repel and farther ones "
                "attract, so a single pair rests at distance e. In the lattice every taon also feels "
                "the pull of its far neighbours, and the lattice shrinks until the repulsion of the "
                "near ones holds it: with Cool checked it comes to rest as a smaller crystal, its "
                "nearest taons about 1.64 apart.\n\n"
                "Look at: the cube contracting evenly and stopping, about 3.5 wide, within 4000 steps. "
                "Zoom out first (the zoom buttons, the wheel or a drag with the right button): the "
                "lattice starts 5.4 wide. The crystal rests for more than ten thousand steps; then "
                "the smallest rounding errors grow and shake it, since its rest is not stable. "
                "Without Cool the same lattice overshoots and melts into a churning drop."};
}

Example SeRing()
{
    const int n = 12;
    const Extended radius = 1;
    // By symmetry the other eleven pull each taon straight to the middle with equal strength, so
    // one speed, sqrt(pull * radius), serves all. RingPull must get the law, count and radius used
    // below, or the ring would not start on a circle.
    const Extended speed = std::sqrt(RingPull(Law::SE, n, radius, 1, 1) * radius);
    return {.name = "se-ring",
            .title = "SE law: a turning ring that breaks up",
            .options = {Law::SE},
            .dt = 0.002L,
            .taons = Ring(1, n, radius, speed),
            .description =
                "Twelve taons on a circle of radius 1, each moving exactly as fast as the pull of the "
                "other eleven needs for a circle. The SE law is the E law with the distance r "
                "replaced by s = r + 5*sin(0.1*r); close in s is about 1.5*r, so it acts like a "
                "stronger E law.\n\n"
                "Look at: the ring turns as a whole for a few rounds, then the smallest rounding "
                "errors grow (a ring of mutually attracting bodies is unstable) and it breaks into "
                "clumps that go on orbiting each other."};
}

// Any two corners differ by 2h on exactly two axes, so they lie 2h * sqrt(2) apart; h = 3.1 /
// sqrt(2) / 2 = 1.096 gives back the edge 3.1 for all six pairs. The coordinates add up to 0 on
// each axis, so the centre is the origin, and the taons start at rest beyond 2.75, so they first
// move inwards.
Example SpeTetrahedron()
{
    // Edge 3.1, a little longer than the distance 2.75 where the SPE law turns from repulsion
    // to attraction; the vertices of a regular tetrahedron are alternate corners of a cube.
    const Extended h = 3.1L / std::sqrt(2.0L) / 2;
    return {.name = "spe-tetrahedron",
            .title = "SPE law: a breathing tetrahedron",
            .options = {Law::SPE},
            .dt = 0.005L,
            .taons = {{.slot = 1, .x = h, .y = h, .z = h},
                      {.slot = 2, .x = h, .y = -h, .z = -h},
                      {.slot = 3, .x = -h, .y = h, .z = -h},
                      {.slot = 4, .x = -h, .y = -h, .z = h}},
            .description =
                "Four taons at the corners of a regular tetrahedron with edge 3.1. The SPE law, "
                "f = a*b*r^(b/s)*(s - s'*r*ln r)/s^2 with s = r + 5*sin(0.1*r), attracts below r = 1, "
                "repels from 1 to about 2.75 and attracts beyond: a pair rests at 2.75.\n\n"
                "Look at: the tetrahedron breathing, its edges swinging between about 2.4 and 3.1 "
                "around the resting distance, keeping its shape. Switch to the velocities with a "
                "double click on the listing to see them change sign at every swing."};
}

// The centre takes slot 1 and the three shells of five take slots 2 to 16. By the turning points
// in the commentary, the centre pulls a taon at 4 inwards to 2.7 and pushes one at 8 outwards to
// 10.9, as 6.0 lies between them.
Example PesShells()
{
    // A heavy centre and light satellites: the satellites feel the centre, hardly each other.
    std::vector<ExampleTaon> taons{{.slot = 1, .a = 10}};
    int slot = 2;
    for (const Extended radius : {4.0L, 8.0L, 19.0L})
        for (int k = 0; k < 5; ++k) {
            // Five taons stand 72 degrees apart; adding the radius as radians turns each shell by
            // a different amount, so that the shells do not line up on the same rays.
            const Extended angle = 2 * 3.14159265358979323846L * k / 5 + radius;
            // The radius holds in the x-z plane, and the y offset of at most 0.3 hardly changes
            // the distance: at 4 it stays below 4.02. Slot 2, the first placed, stands at about
            // (-2.61, -0.23, -3.03).
            taons.push_back({.slot = slot++, .a = 0.01L, .x = radius * Cosine(angle),
                             .y = 0.3L * Sine(radius + k), .z = radius * Sine(angle)});
        }
    return {.name = "pes-shells",
            .title = "PES law: shells around a heavy taon",
            .options = {Law::PES},
            .dt = 0.01L,
            .taons = taons,
            .description =
                "A heavy taon (A = 10) in the middle and fifteen light ones (A = 0.01) at rest at the "
                "distances 4, 8 and 19. The PES law adds to three times the PE law two terms that "
                "depend on the distance alone; together they change sign again and again: a light "
                "taon is pushed towards the distances 2.7, 10.9 and 21.9 from the centre, and away "
                "from 6.0 and 18.4.\n\n"
                "Look at: each light taon swinging in and out, again and again: those at 4 fall in to "
                "about 2 and go back out past 4, round the shell at 2.7; those at 8 are thrown out "
                "past the shell at 10.9 to about 12.7 and fall back to 8; those at 19 fall all the "
                "way in, to within 3 of the middle, and are flung out again to about 24. Zoom far "
                "out (the wheel, or a drag with the right button) to see the outer taons."};
}

Example Annihilation()
{
    std::vector<ExampleTaon> taons = Cloud(1, 24, 1, 0.15L, 13);
    CentreOnTheOrigin(taons);
    // By the rule in the commentary the reach is a cube, not a ball: a pair 0.019 apart on all
    // three axes, 0.033 in a straight line, still vanishes. Taons go in pairs, so the count stays
    // even: 24 - 10 = 14, then 14 - 4 = 10.
    return {.name = "annihilation",
            .title = "Annihilation at work",
            .options = {Law::E},
            .dt = 0.002L,
            .annihilation = true,
            .annDistance = 0.02L,
            .taons = taons,
            .description =
                "Twenty-four equal taons in a ball, with annihilation on (the listing's corner reads "
                "=A= true) and an annihilation distance of 0.02. A taon in an odd slot and one in an "
                "even slot with the same A and B vanish together when they come closer than that "
                "on every axis.\n\n"
                "Look at: the listing, where rows empty one pair at a time: ten taons vanish within "
                "the first 2000 steps, then the other 14 go on together for many thousand steps "
                "until two more pairs meet, near the steps 16000 and 19000, and 10 are left. The pull "
                "of the vanished ones goes with them."};
}

// Blockade goes by slot number, not by place in the list, so the held taons must keep slots 41 to
// 48. They lie in pairs mirrored through the origin, such as slots 41 and 42 or 45 and 47.
Example BlockadeAnchors()
{
    const Extended corner = 1;
    std::vector<ExampleTaon> taons = Ring(1, 6, 0.5L, 0.5L);
    // Lifts the free taons off the plane y = 0, in which the four corners stand.
    for (ExampleTaon& taon : taons)
        taon.y = 0.2L;
    // Slots 41 to 44 may move along x only, slots 45 to 48 not at all.
    const std::vector<ExampleTaon> held{
        {.slot = 41, .x = 0.5L, .y = 0.3L, .z = 0.5L},     {.slot = 42, .x = -0.5L, .y = -0.3L, .z = -0.5L},
        {.slot = 43, .x = 0.3L, .z = -0.6L},               {.slot = 44, .x = -0.3L, .z = 0.6L},
        {.slot = 45, .x = corner, .z = corner},            {.slot = 46, .x = -corner, .z = corner},
        {.slot = 47, .x = -corner, .z = -corner},          {.slot = 48, .x = corner, .z = -corner}};
    return {.name = "blockade-anchors",
            .title = "Blockade: anchors and sliders",
            .options = {Law::E, false, true},
            .dt = 0.002L,
            .taons = Joined(taons, held),
            .description =
                "Six free taons circle among eight held ones. With Blockade checked the taons in "
                "slots 45 to 48, at the corners of a square, do not move at all, and those in slots "
                "41 to 44 move only along x, like beads on wires; all of them still pull on the "
                "others.\n\n"
                "Look at: the four corners standing still however hard they are pulled, the four "
                "sliders running to and fro along straight horizontal lines, and the free taons "
                "swarming between them without ever escaping. Switch Blockade off and the whole "
                "group falls together."};
}

// The text holds only if the start balances twice: the positions cancel on x and z, 0.8 against
// -0.8, and the velocities on v and w, 0.3 against -0.3. The slots must be those of ProbeSlots, or
// the probe would miss a taon. The commentary names cm-drift, so renaming that example means
// changing this text.
Example BalancedCentre()
{
    return {.name = "cm-balanced",
            .title = "The probe: a centre of mass that stays put",
            .options = {Law::E},
            .dt = 0.002L,
            .taons = {{.slot = 1, .x = 0.8L, .w = 0.3L},
                      {.slot = 3, .x = -0.8L, .w = -0.3L},
                      {.slot = 5, .z = 0.8L, .v = -0.3L},
                      {.slot = 7, .z = -0.8L, .v = 0.3L}},
            .description =
                "Four equal taons in slots 1, 3, 5 and 7, the four the centre-of-mass probe watches, "
                "swirl round each other. With equal A and B every pull is matched by an equal pull "
                "back, so their centre of mass cannot move.\n\n"
                "Look at: the white Cm marker standing still in the middle while the taons swing in "
                "and out, and Long Vector Cm staying at 0 (a double click on the listing switches "
                "the probe to Speed Cm, which stays at 0 too). Compare with the example "
                "cm-drift."};
}

// A is 1 throughout, so the centre starts at the origin and at rest, as in cm-balanced. Slots 5
// and 7 are 1.6 apart: the E law pulls slot 7 with 2 exp(-2/1.6) / 1.6^2 = 0.224 but slot 5 with
// 0.5 exp(-0.5/1.6) / 1.6^2 = 0.143, so this pair by itself drives the centre towards positive z.
Example DriftingCentre()
{
    return {.name = "cm-drift",
            .title = "The probe: unequal taons that drift away",
            .options = {Law::E},
            .dt = 0.002L,
            .taons = {{.slot = 1, .x = 0.8L, .w = 0.3L},
                      {.slot = 3, .x = -0.8L, .w = -0.3L},
                      {.slot = 5, .b = 2, .z = 0.8L, .v = -0.3L},
                      {.slot = 7, .b = 0.5L, .z = -0.8L, .v = 0.3L}},
            .description =
                "The four taons of cm-balanced, but taon 5 has B = 2 and taon 7 has B = 0.5. A law "
                "takes the A and B of the partner only, so two unequal taons pull each other with "
                "different strengths: the pulls no longer balance.\n\n"
                "Look at: the Cm marker wandering off and the whole group drifting out of the "
                "picture for good: Long Vector Cm keeps growing, past 50 after 100000 steps, and "
                "Speed Cm, after a double click on the listing, is no longer 0. Move to center (F8) "
                "only brings back the first zoom and shift; zoom out with the wheel to follow the "
                "group."};
}

} // namespace

const std::vector<Example>& Examples()
{
    // Built on the first call and only once, even when threads call together; the const list never
    // changes afterwards, so pointers into it last until static data is destroyed at exit.
    static const std::vector<Example> examples{BoundPair(),  Cluster(),         CoolingCloud(),
                                               PeCrystal(),  SeRing(),          SpeTetrahedron(),
                                               PesShells(),  Annihilation(),    BlockadeAnchors(),
                                               BalancedCentre(), DriftingCentre()};
    return examples;
}

// Matches the whole name, case included, and returns null when there is none, which the caller
// must test. The pointer leads into the list of Examples and is not the caller's to delete.
const Example* FindExample(const std::string& name)
{
    for (const Example& example : Examples())
        if (example.name == name)
            return &example;
    return nullptr;
}

} // namespace taon
