/*
 * Checks the texts of the taon listing, both through the window's CellText and through the Qt
 * table that displays them. A test either starts the window with nothing remembered or passes a
 * state to Start, which sends it through a saved file and the normal start-up. CellText counts the
 * headers as row 0 and the slot numbers as column 0, while the Qt model keeps both outside its
 * cells.
 */
#include <QAbstractButton>
#include <QHeaderView>
#include <QTest>

#include "ui/listing_model.h"
#include "ui/listing_table.h"
#include "ui/table_corner_text.h"
#include "window_fixture.h"

namespace taon {

namespace {

class ListingTest : public WindowTest {
protected:
    // The file has to be saved and remembered before the window starts, because start-up loads it.
    void Start(const TaonState& state)
    {
        RememberFile(SaveTaonFile("listed.tao", state));
        StartWindow();
    }
    QString Cell(int column, int row) { return Window().Listing().CellText(column, row); }
};

TEST_F(ListingTest, AtTheFirstStartOnlyHeadersAndSlotNumbersShow)
{
    StartWindow();
    const std::vector<QString> header{"=A= false", "A", "B", "X", "Y", "Z"};
    for (int column = 0; column < 6; ++column)
        EXPECT_EQ(Cell(column, 0), header[column]);
    for (int row = 1; row <= MaxTaons; ++row) {
        EXPECT_EQ(Cell(0, row), QString::number(row));
        for (int column = 1; column < 6; ++column)
            EXPECT_EQ(Cell(column, row), "");
    }
    // The view shows the same texts through its headers and cells.
    const QAbstractItemModel* model = Panel().listing->model();
    // Model sections start after the slot column and the header row, so section 2 is listing
    // column 3 and section 47 is row 48.
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "X");
    EXPECT_EQ(model->headerData(47, Qt::Vertical).toString(), "48");
    EXPECT_EQ(CornerText(*Panel().listing), "=A= false");
}

TEST_F(ListingTest, NumbersUseTheListingFormat)
{
    TaonState state = EmptyEnsemble();
    state.AnnOn = 1;
    // After the slot come A, X, Y and Z, as the cells below show; B is not passed, yet lists as
    // 1.5.
    PlaceTaon(state, 1, 5, 0.212L, 1e-5L, 1e15L);
    PlaceTaon(state, 2, 1e-4L, 123456789012345.0L, -2.5L, 0);
    Start(state);
    // The separator depends on the user's settings, so the expected texts are built with it.
    const QString sep(QChar(Window().DecimalSeparator()));
    EXPECT_EQ(Cell(0, 0), "=A= true");
    EXPECT_EQ(CornerText(*Panel().listing), "=A= true");
    EXPECT_EQ(Cell(1, 1), "5");
    EXPECT_EQ(Cell(2, 1), "1" + sep + "5");
    EXPECT_EQ(Cell(3, 1), "0" + sep + "212");
    // Small values turn to an exponent between 0.0001, still written out in slot 2, and 1E-5;
    // large ones between the 15 digits of 123456789012345 and 1E15.
    EXPECT_EQ(Cell(4, 1), "1E-5");
    EXPECT_EQ(Cell(5, 1), "1E15");
    EXPECT_EQ(Cell(1, 2), "0" + sep + "0001");
    EXPECT_EQ(Cell(3, 2), "123456789012345");
    EXPECT_EQ(Cell(4, 2), "-2" + sep + "5");
    // Slot 3 was never filled, so its cells are blank, not 0.
    EXPECT_EQ(Cell(1, 3), "");
}

TEST_F(ListingTest, ADoubleClickSwitchesBetweenPositionsAndVelocities)
{
    TaonState state = EmptyEnsemble();
    PlaceTaon(state, 1, 5, 1, 2, 3);
    // V and W appear under u(x) and u(z); 4 to 6 differ from the positions 1 to 3, so a cell tells
    // which set is listed.
    state.V[1] = 4;
    state.U[1] = 5;
    state.W[1] = 6;
    Start(state);
    // A Qt scroll area takes its mouse events on the viewport, so the click goes there.
    QTest::mouseDClick(Panel().listing->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(Window().Document().Settings().listed, ListedValues::Velocities);
    EXPECT_EQ(Cell(3, 0), "u(x)");
    EXPECT_EQ(Cell(5, 0), "u(z)");
    EXPECT_EQ(Cell(3, 1), "4");
    EXPECT_EQ(Cell(5, 1), "6");
    // Also on the headers, and back.
    QTest::mouseDClick(Panel().listing->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(Window().Document().Settings().listed, ListedValues::Positions);
    EXPECT_EQ(Cell(3, 0), "X");
    EXPECT_EQ(Cell(3, 1), "1");
    // And on the corner cell, which the view draws as a button of its own.
    auto* corner = Panel().listing->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(corner, nullptr);
    QTest::mouseDClick(corner, Qt::LeftButton, {}, corner->rect().center());
    // The third switch, so the velocities are listed again.
    EXPECT_EQ(Window().Document().Settings().listed, ListedValues::Velocities);
}

} // namespace

} // namespace taon
