// Selecting, moving and aiming taons in the picture, velocity arrows, following and fitting,
// through the real window.
#include <QAction>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTest>
#include <QUndoStack>

#include <cmath>

#include "picture/projection.h"
#include "ui/listing_table.h"
#include "ui/picture_touch.h"
#include "ui/picture_widget.h"
#include "ui/probe_panel.h"
#include "window_fixture.h"

namespace taon {

namespace {

class PictureTouchTest : public WindowTest {
protected:
    // Taons 2, 5 and 9 apart, taon 6 right behind taon 5 (nearer the back), all still.
    void SetUp() override
    {
        // PlaceTaon takes the slot, then A, then x, y and z. The tests below rely on these places,
        // for instance on taon 9 having A 2 and lying at 1.5, 0.3, 0.6.
        TaonState ensemble = EmptyEnsemble();
        PlaceTaon(ensemble, 2, 1, -1, 0, 0.5L);
        PlaceTaon(ensemble, 5, 1, 0.5L, 0, -0.25L);
        PlaceTaon(ensemble, 6, 1, 0.5L, -2, -0.25L); // the same pixel; depth y' smaller
        PlaceTaon(ensemble, 9, 2, 1.5L, 0.3L, 0.6L);
        // Remembered before the window starts, so that the window comes up with these four taons.
        RememberFile(SaveTaonFile("touch.tao", ensemble));
        StartWindow().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    }

    PictureTouch& Touch() { return Window().Touch(); }
    ViewState& View() { return Window().Document().State().view; }
    std::optional<int> Selected() { return Window().Document().Selected(); }
    // Projects the listed point, not the taon itself, with the view as it is now, so the result
    // changes after a turn, a shift or a fit. The projection is dereferenced unchecked: the slot
    // must hold a point that has a pixel.
    QPoint PixelOf(int slot)
    {
        const auto pixel = ProjectToPixel(View(), Points().X[slot], Points().Y[slot], Points().Z[slot]);
        return {pixel->X, pixel->Y};
    }
    // Press and release fall on the same pixel, because even one pixel between them makes it a
    // drag.
    void Click(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(Ui().picture, Qt::LeftButton, modifiers, at);
        QTest::mouseRelease(Ui().picture, Qt::LeftButton, modifiers, at);
    }
    // Moves through the midpoint, so the picture gets two moves between press and release. The
    // modifiers go with the press and the release only.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers)
    {
        QTest::mousePress(Ui().picture, Qt::LeftButton, modifiers, from);
        QTest::mouseMove(Ui().picture, (from + to) / 2);
        QTest::mouseMove(Ui().picture, to);
        QTest::mouseRelease(Ui().picture, Qt::LeftButton, modifiers, to);
    }
    // Finds the menu item by its exact text and gives null when there is none.
    QAction* ExploreAction(const QString& text)
    {
        for (QAction* action : Ui().explore->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }
    // Gives -1 when no row is selected. Rows count from 0 and slots from 1, so taon 9 is in row 8.
    int SelectedListingRow()
    {
        const QModelIndexList rows = Panel().listing->selectionModel()->selectedRows();
        return rows.isEmpty() ? -1 : rows.front().row();
    }
};

TEST_F(PictureTouchTest, AClickWithoutMotionSelectsTheFrontTaonAndItsRow)
{
    Click(PixelOf(9));
    EXPECT_EQ(Selected(), 9);
    EXPECT_EQ(SelectedListingRow(), 8);
    const QString line = Touch().Marks().Description();
    EXPECT_TRUE(line.startsWith(QStringLiteral("Taon 9   A 2   B "))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("at 1.5, 0.3, 0.6   velocity 0, 0, 0   speed 0"))) << line.toStdString();
    // Both taons must share the pixel, or the click below would not show that the front one wins.
    ASSERT_EQ(PixelOf(5), PixelOf(6));
    Click(PixelOf(5)); // taon 5 lies in front of taon 6
    EXPECT_EQ(Selected(), 5);
    // Empty space clears the selection, and so does Escape.
    Click(QPoint(5, 200));
    EXPECT_EQ(Selected(), std::nullopt);
    EXPECT_EQ(SelectedListingRow(), -1);
    Click(PixelOf(2));
    ASSERT_EQ(Selected(), 2);
    QTest::keyClick(&Window(), Qt::Key_Escape);
    EXPECT_EQ(Selected(), std::nullopt);
    // Selecting a cell of a row, as a click does, selects its taon.
    ListingTable& listing = *Panel().listing;
    const QModelIndex cell = listing.model()->index(8, 1);
    // Brings the row into the viewport first, since visualRect must give a place that the mouse
    // can reach.
    listing.scrollTo(cell);
    QTest::mouseClick(listing.viewport(), Qt::LeftButton, {}, listing.visualRect(cell).center());
    EXPECT_EQ(Selected(), 9);
}

// The release comes one pixel to the right with no move event before it, and still counts as a
// drag: it turns the view by 0.01 and leaves the selection empty.
TEST_F(PictureTouchTest, AOnePixelDragTurnsAsBeforeAndSelectsNothing)
{
    const QPoint at = PixelOf(9);
    QTest::mousePress(Ui().picture, Qt::LeftButton, {}, at);
    QTest::mouseRelease(Ui().picture, Qt::LeftButton, {}, at + QPoint(1, 0));
    EXPECT_EQ(Selected(), std::nullopt);
    EXPECT_NEAR(double(View().ViewPhi), -0.01, 1e-18);
}

TEST_F(PictureTouchTest, CtrlDragMovesTheTaonUnderTheMouseAndUndoBringsItBack)
{
    // Copies taken before the drag, because the undo must restore exactly these values.
    const Extended x = Taons().X[9], y = Taons().Y[9], z = Taons().Z[9];
    const QPoint target = PixelOf(9) + QPoint(-40, 17);
    Drag(PixelOf(9), target, Qt::ControlModifier);
    EXPECT_EQ(PixelOf(9), target);
    EXPECT_EQ(Taons().Y[9], y); // the depth along the view direction, here y itself
    // A place is kept in the taon, in its Work copy and in the listed point. The move has to write
    // them all, or the next step or drawing would start from the old place.
    EXPECT_EQ(Points().X[9], Taons().X[9]);
    EXPECT_EQ(Taons().WorkX[9], Taons().X[9]);
    EXPECT_EQ(View().ViewPhi, 0); // no turn
    QUndoStack& undo = Window().Document().UndoStack();
    EXPECT_EQ(undo.undoText(), QStringLiteral("Move of taon 9"));
    undo.undo();
    EXPECT_EQ(Taons().X[9], x);
    EXPECT_EQ(Taons().Z[9], z);
    EXPECT_EQ(Points().X[9], x);
}

TEST_F(PictureTouchTest, ShiftDragAimsTheVelocityAndUndoBringsItBack)
{
    Drag(PixelOf(2), PixelOf(2) + QPoint(60, -30), Qt::ShiftModifier);
    // 60 pixels right and 30 up at the zoom of 120: one unit right and half a unit up per time unit.
    EXPECT_NEAR(double(Taons().V[2]), 1, 1e-17);
    // Up in the picture is negative W. The 30 pixels are half of the 60 that gave V its 1, hence
    // -0.5.
    EXPECT_NEAR(double(Taons().W[2]), -0.5, 1e-17);
    // U runs along the depth, which a drag in the picture plane cannot aim.
    EXPECT_EQ(Taons().U[2], 0);
    EXPECT_EQ(Taons().WorkV[2], Taons().V[2]);
    QUndoStack& undo = Window().Document().UndoStack();
    EXPECT_EQ(undo.undoText(), QStringLiteral("Aim of taon 2"));
    undo.undo();
    EXPECT_EQ(Taons().V[2], 0);
}

TEST_F(PictureTouchTest, DuringARunModifierDragsTurnAndLeaveTheTaonsAlone)
{
    // Only marks the session as running; no step is computed, so a change of X could come from the
    // drag alone.
    Session().Idle = false;
    const Extended x = Taons().X[9];
    Drag(PixelOf(9), PixelOf(9) + QPoint(10, 0), Qt::ControlModifier);
    Session().Idle = true;
    EXPECT_EQ(Taons().X[9], x);
    // Ten pixels to the right at 0.01 each: the drag turned the view although Ctrl was held.
    EXPECT_NEAR(double(View().ViewPhi), -0.1, 1e-17);
}

TEST_F(PictureTouchTest, ArrowsLieUnderThePointsWhosePixelsStayAsTheyWere)
{
    Taons().V[9] = Taons().WorkV[9] = 2;
    Window().DrawTaons();
    const QImage plain = Ui().picture->Picture();
    QAction* arrows = ExploreAction(QStringLiteral("Show Velocities"));
    ASSERT_TRUE(arrows);
    EXPECT_FALSE(arrows->isChecked());
    arrows->trigger();
    const QImage shown = Ui().picture->Picture();
    int changed = 0;
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x) {
            // Opaque black is the background. Whatever was drawn before must keep its colour, so
            // arrows may change black pixels only.
            if (plain.pixel(x, y) != 0xff000000) {
                EXPECT_EQ(shown.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
            }
            changed += shown.pixel(x, y) != plain.pixel(x, y);
        }
    // Without this the test would also pass if no arrow were drawn.
    EXPECT_GT(changed, LongestArrowPixels);
}

TEST_F(PictureTouchTest, AnnihilationAndOpeningAnotherFileEndTheSelection)
{
    // Taons 5 and 6 are like taons 2 apart along y: a distance of 3 annihilates them.
    Taons().AnnOn = 1;
    Taons().AnnDistance = 3;
    Click(PixelOf(5));
    ASSERT_EQ(Selected(), 5);
    RunSteps(1, 1);
    EXPECT_FALSE(Taons().Present[5]);
    EXPECT_EQ(Selected(), std::nullopt);

    Click(PixelOf(9));
    ASSERT_EQ(Selected(), 9);
    // Opens the same file again: the selection ends even though slot 9 holds a taon once more.
    Window().OpenFile(PathOf("touch.tao"));
    EXPECT_EQ(Selected(), std::nullopt);
}

TEST_F(PictureTouchTest, FollowingKeepsTheFollowedTaonsPixelForAThousandSteps)
{
    Taons().V[9] = Taons().WorkV[9] = 3;
    Click(PixelOf(9));
    Touch().SetFollow(PictureTouch::Follow::SelectedTaon);
    const QPoint held = PixelOf(9);
    // Following starts by bringing the taon to the centre of the view.
    EXPECT_EQ(held, QPoint(View().CenterX, View().CenterY));
    // 37 does not divide 1000: 27 batches make 999 steps and one is left over.
    RunSteps(1000, 37);
    // Shows that the taon really travelled; had it stood still, its fixed pixel would prove
    // nothing.
    EXPECT_GT(std::fabs(double(Taons().X[9] - 1.5L)), 0.1);
    // Reads the pixel stored in the view instead of projecting again with PixelOf.
    EXPECT_EQ(QPoint(View().PixelX[9], View().PixelY[9]), held);
    // A shift of the user's own ends following.
    Ui().right->trigger();
    EXPECT_EQ(Touch().Following(), PictureTouch::Follow::Nothing);
}

TEST_F(PictureTouchTest, FitViewPutsEveryTaonInsideTheMaximisedPicture)
{
    // Both copies are set because PixelOf reads the point and not the taon.
    Taons().X[9] = Points().X[9] = 40; // far right of the start-up picture
    Window().showMaximized();
    // Gives the window time to take its new size before the view is fitted to it.
    QTest::qWait(50);
    ExploreAction(QStringLiteral("Fit View"))->trigger();
    // Inside, and below the probe's strip that covers the picture's top.
    const QSize size = Ui().picture->Picture().size();
    // QRect::bottom() is the last row inside the strip, so the first free row is one further down.
    const int top = Ui().probe->geometry().bottom() + 1;
    for (const int slot : {2, 5, 6, 9}) {
        const QPoint pixel = PixelOf(slot);
        // A QRect made from two corners includes both, so size minus 2 leaves out the last column
        // and row: a width of 800 allows x from 0 to 798.
        EXPECT_TRUE(QRect(QPoint(0, top), QPoint(size.width() - 2, size.height() - 2)).contains(pixel)) << slot;
    }
}

} // namespace

} // namespace taon
