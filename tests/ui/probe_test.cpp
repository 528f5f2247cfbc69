/*
 * Checks the probe panel's figures through a started window. A test builds an ensemble, Start
 * saves it and opens the window on it, and the panel's own fields are then read back as text. The
 * figures come by two routes: the Calculate button works from the listing, while run steps show
 * what the document's probe state holds.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "model/number_text.h"
#include "ui/document_controls.h"
#include "ui/probe_panel.h"
#include "window_fixture.h"

namespace taon {

namespace {

class ProbeTest : public WindowTest {
protected:
    void Start(const TaonState& state)
    {
        RememberFile(SaveTaonFile("probe.tao", state));
        StartWindow();
    }
    QString Distance() { return Ui().probe->VectorCmEdit()->text(); }
    QString Speed() { return Ui().probe->SpeedCmEdit()->text(); }
    QString Text(Extended value) { return QString::fromStdString(FormatNumber(value, Window().DecimalSeparator())); }
};

TEST_F(ProbeTest, CalculationReadsTheListingForTheModeShown)
{
    TaonState state = EmptyEnsemble();
    PlaceTaon(state, 1, 2, 3, 4, 0);
    // These three have no mass, so their far place adds nothing: the distance is that of slot 1
    // alone, the root of 3 * 3 + 4 * 4, which is 5.
    for (int slot : {3, 5, 7})
        PlaceTaon(state, slot, 0, 100, 100, 100);
    state.V[1] = 1;
    state.V[3] = 0;
    Start(state);
    Ui().probe->CalculateButton()->click();
    EXPECT_EQ(Distance(), "5");
    EXPECT_EQ(Speed(), "0");

    Window().PanelControls().SwitchListedValues(); // velocities
    // The second click reads velocities, so it sets the speed and leaves the distance of the first
    // click standing.
    Ui().probe->CalculateButton()->click();
    EXPECT_EQ(Speed(), "1");
    EXPECT_EQ(Distance(), "5");
    EXPECT_TRUE(dialogs.errors.empty());
}

TEST_F(ProbeTest, CalculationWithAnEmptyCellReportsItAndChangesNothing)
{
    TaonState state = EmptyEnsemble();
    // Slot 5 stays out, which leaves the empty cell the calculation stumbles on.
    for (int slot : {1, 3, 7})
        PlaceTaon(state, slot, 1, 1, 1, 1);
    Start(state);
    Ui().probe->CalculateButton()->click();
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(dialogs.errors[0], "'' is not a valid floating point value");
    EXPECT_EQ(Distance(), "0");
}

TEST_F(ProbeTest, RunStepsShowTheLiveFigureAndStopResetHoldsZero)
{
    TaonState state = EmptyEnsemble();
    // Equal masses in opposite pairs cancel: 1 - 1 along x and 2 - 2 along y.
    PlaceTaon(state, 1, 1, 1, 0, 0);
    PlaceTaon(state, 3, 1, -1, 0, 0);
    PlaceTaon(state, 5, 1, 0, 2, 0);
    PlaceTaon(state, 7, 1, 0, -2, 0);
    Start(state);
    RunSteps(1, 1);
    EXPECT_EQ(Distance(), Text(Window().Document().State().probe.CmDistance));
    EXPECT_LT(std::fabs(double(Window().Document().State().probe.CmDistance)), 1e-9);

    Ui().probe->StopResetBox()->setChecked(true);
    RunSteps(1, 1);
    EXPECT_EQ(Distance(), "0");
    EXPECT_EQ(Speed(), "0");

    // Values that Reset does not restore, so the checks below fail if it leaves the fields alone.
    Ui().probe->CalPartEdits()[0]->setText("9");
    Ui().probe->VectorCmEdit()->setText("x");
    Ui().probe->ResetButton()->click();
    EXPECT_EQ(Ui().probe->CalPartEdits()[0]->text(), "1");
    EXPECT_EQ(Distance(), "0");
}

TEST_F(ProbeTest, StopResetPutsTheMarkerAtTheCorner)
{
    TaonState state = EmptyEnsemble();
    PlaceTaon(state, 1, 1, 0.5L, 0, 0.5L);
    Start(state);
    Ui().probe->StopResetBox()->setChecked(true);
    RunSteps(1, 1);
    EXPECT_EQ(Window().Document().State().view.CmPixelX, 0);
    EXPECT_EQ(Window().Document().State().view.CmPixelY, 0);
}

} // namespace

} // namespace taon
