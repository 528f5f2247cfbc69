/*
 * Operates the editor dialog through its widgets, found by object name, and checks what reaches
 * the state, the working copies, the picture points, the session and the files. Tests either show
 * the dialog directly or run it modally through RunNew, which also exercises what the New command
 * does after the dialog closes. Values are committed in two stages: Submit stores the selected
 * slot's fields in the state at once, while OK takes over dt and annihilation and saves. The
 * working copies and picture points follow only after OK, and only for present slots. Many tests
 * use slot 2, which starts present, and slot 5, which starts absent but holds values.
 */
#include <cstring>
#include <functional>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "documents/taon_file.h"
#include "dynamics/run_step.h"
#include "model/listing_text.h"
#include "document_commands_fixture.h"
#include "ui/taon_editor.h"
#include "ui/table_corner_text.h"

namespace taon {

namespace {

class TaonEditorTest : public DocumentsFixture {
protected:
    DocumentCommands commands{document, dialogs, errors, window.Views(), StartFile()};
    // Members are built in declaration order, so commands must stay above the editor that receives
    // it. The last argument is the decimal separator, which is why 0.001L is expected as "0,001"
    // throughout.
    TaonEditor editor{state, points, session, commands, dialogs, ','};

    // The lookup gives a null pointer for an unknown name and the result is dereferenced, so the
    // name must match the widget's object name exactly.
    QLineEdit& Edit(const char* name) { return *editor.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QCheckBox& Check(const char* name) { return *editor.findChild<QCheckBox*>(QString::fromLatin1(name)); }
    QPushButton& Button(const char* name) { return *editor.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QTableWidget& Table() { return *editor.findChild<QTableWidget*>(QStringLiteral("SlotTable")); }
    QString Number() { return editor.findChild<QLabel*>(QStringLiteral("NumberOfTaon"))->text(); }
    // Slots and columns count from 1 here but from 0 in the table: Cell(2, 3) reads item(1, 2),
    // the X of slot 2.
    QString Cell(int slot, int column) { return Table().item(slot - 1, column - 1)->text(); }
    QString Title(int column) { return Table().horizontalHeaderItem(column - 1)->text(); }

    // Sends a real click to the middle of the row's first cell, so the selection takes the same
    // path as a user's. The dialog must be visible and the row in view, since the click position
    // comes from the laid-out table.
    void SelectSlot(int slot)
    {
        const QRect cell = Table().visualItemRect(Table().item(slot - 1, 0));
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, cell.center());
    }

    // New with the editor open modally; the actions end it with a button, or it is cancelled.
    void RunNew(const std::function<void()>& actions)
    {
        // The timer must be set before New is called, because New does not return until the dialog
        // closes; the actions then run inside the dialog's own event loop. Rejecting a dialog that
        // is still open afterwards lets New return. Capturing by reference works because this
        // function is still waiting in New when the actions run.
        QTimer::singleShot(0, &editor, [&] {
            actions();
            if (editor.isVisible())
                editor.reject();
        });
        commands.New(editor);
    }
};

TEST_F(TaonEditorTest, OpeningFillsEveryFieldFromTheState)
{
    // The session and state are changed before show() because opening is what copies them into the
    // fields.
    session.FileName = "/data/ring.tao";
    state.Dt = 0.001L;
    state.AnnDistance = 0.5L;
    state.AnnOn = 1;

    editor.show();

    EXPECT_EQ(editor.windowTitle(), QStringLiteral(" Editing of gravon's values"));
    EXPECT_EQ(Edit("EditFileName").text(), QStringLiteral("/data/ring.tao"));
    EXPECT_EQ(Edit("EditDT").text(), QStringLiteral("0,001"));
    EXPECT_EQ(Edit("EditAnn").text(), QStringLiteral("0,5"));
    EXPECT_TRUE(Check("YesAnn").isChecked());
    EXPECT_EQ(Number(), QStringLiteral("1"));
    EXPECT_EQ(Edit("EditA").text(), QStringLiteral("0"));
    EXPECT_FALSE(Check("PresentBox").isChecked());
    EXPECT_EQ(CornerText(Table()), QStringLiteral("Gravons"));
    EXPECT_EQ((QStringList{Title(1), Title(2), Title(3), Title(4), Title(5)}),
              (QStringList{"A", "B", "X", "Y", "Z"}));
    EXPECT_EQ(Table().verticalHeaderItem(47)->text(), QStringLiteral("48"));
    EXPECT_EQ((QStringList{Cell(2, 1), Cell(2, 2), Cell(2, 3), Cell(2, 4), Cell(2, 5)}),
              (QStringList{"5", "1,5", "0,212", "-3", "1E-5"}));
}

TEST_F(TaonEditorTest, TheLayoutPlacesEveryControlAndTabsThroughThemInOrder)
{
    // The order of the entries matters as well as the rectangles: the names collected from them
    // are later compared with the tab order.
    struct Place {
        const char* name;
        QRect place; // in the dialog's coordinates
    };
    const Place places[] = {
        {"EditDT", {50, 52, 120, 21}},      {"EditAnn", {50, 110, 120, 21}},    {"YesAnn", {18, 138, 165, 19}},
        {"EditA", {260, 52, 120, 21}},      {"EditB", {260, 77, 120, 21}},      {"EditX", {260, 132, 120, 21}},
        {"EditY", {260, 157, 120, 21}},     {"EditZ", {260, 182, 120, 21}},     {"EditV", {260, 237, 120, 21}},
        {"EditU", {260, 262, 120, 21}},     {"EditW", {260, 287, 120, 21}},     {"PresentBox", {228, 324, 160, 19}},
        {"Submit", {218, 352, 82, 27}},     {"Saveas", {306, 352, 82, 27}},     {"SlotTable", {396, 8, 383, 392}},
        {"EditFileName", {8, 416, 376, 23}}, {"OKBtn", {604, 412, 85, 29}},    {"CancelBtn", {694, 412, 85, 29}},
    };
    editor.show();
    QStringList names;
    for (const Place& place : places) {
        const auto* widget = editor.findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(widget, nullptr) << place.name;
        // The position is mapped to the dialog because a widget's own position is relative to its
        // direct parent, which may be a group box.
        EXPECT_EQ(QRect(widget->mapTo(&editor, QPoint(0, 0)), widget->size()), place.place) << place.name;
        names << QString::fromLatin1(place.name);
    }

    QStringList tabOrder;
    QWidget* widget = editor.findChild<QWidget*>(QStringLiteral("EditDT"));
    // The focus chain is a ring, so the walk ends when it is back at EditDT. The test comes after
    // the step because the walk also starts there. Widgets outside the table of places are passed
    // over, as the chain holds more than the listed controls.
    do {
        if (names.contains(widget->objectName()))
            tabOrder << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != QStringLiteral("EditDT"));
    EXPECT_EQ(tabOrder, names);

    QStringList groups;
    for (const QGroupBox* group : editor.findChildren<QGroupBox*>())
        groups << group->title();
    EXPECT_EQ(groups, (QStringList{"Differential of time", "Annigilation", "Parametrs", "Coordinats", "VeloCity"}));
}

TEST_F(TaonEditorTest, SelectingARowShowsItsSlotAlsoWhenAbsent)
{
    editor.show();
    SelectSlot(2);
    EXPECT_EQ(Number(), QStringLiteral("2"));
    EXPECT_EQ(Edit("EditB").text(), QStringLiteral("1,5"));
    EXPECT_EQ(Edit("EditZ").text(), QStringLiteral("1E-5"));
    EXPECT_EQ(Edit("EditU").text(), QStringLiteral("-0,25"));
    EXPECT_TRUE(Check("PresentBox").isChecked());

    // An absent slot's row is empty, yet its values are in the fields.
    Table().setCurrentCell(4, 2);
    // Row index 4 is slot 5. The selection is set by code this time, so the fields must follow the
    // current cell and not just mouse clicks.
    EXPECT_EQ(Number(), QStringLiteral("5"));
    EXPECT_EQ(Cell(5, 3), QString());
    EXPECT_EQ(Edit("EditX").text(), QStringLiteral("7"));
    EXPECT_EQ(Edit("EditV").text(), QStringLiteral("9"));
    EXPECT_FALSE(Check("PresentBox").isChecked());
}

TEST_F(TaonEditorTest, TypingSurvivesARepaint)
{
    editor.show();
    // Neither text is submitted, so the state still holds the old values. If painting refilled the
    // fields from it, the grab below would overwrite what was typed.
    Edit("EditA").setText(QStringLiteral("6,5"));
    Edit("EditDT").setText(QStringLiteral("0,2"));
    editor.grab(); // paints the whole dialog
    EXPECT_EQ(Edit("EditA").text(), QStringLiteral("6,5"));
    EXPECT_EQ(Edit("EditDT").text(), QStringLiteral("0,2"));
}

TEST_F(TaonEditorTest, DoubleClickSwitchesBetweenPositionsAndVelocities)
{
    editor.show();
    const QRect cell = Table().visualItemRect(Table().item(1, 0));
    SelectSlot(2);
    QTest::mouseDClick(Table().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(CornerText(Table()), QStringLiteral("Velo"));
    // A and B stay in both views; only the last three columns change, from X, Y, Z to the
    // velocities in the order V, U, W.
    EXPECT_EQ((QStringList{Title(1), Title(2), Title(3), Title(4), Title(5)}),
              (QStringList{"A", "B", "V(x)", "U(y)", "W(z)"}));
    EXPECT_EQ((QStringList{Cell(2, 1), Cell(2, 3), Cell(2, 4), Cell(2, 5)}), (QStringList{"5", "0,5", "-0,25", "2"}));

    QTest::mouseDClick(Table().viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(CornerText(Table()), QStringLiteral("Gravons"));
    EXPECT_EQ(Cell(2, 3), QStringLiteral("0,212"));
}

TEST_F(TaonEditorTest, SubmitThenCancelKeepsTheCommittedValuesButNotTheCopies)
{
    RunNew([&] {
        SelectSlot(2);
        Edit("EditX").setText(QStringLiteral("1,25"));
        Edit("EditW").setText(QStringLiteral("-4"));
        Check("PresentBox").setChecked(false);
        Button("Submit").click();
        EXPECT_EQ(Cell(2, 1), QString()); // the row of an absent slot empties
        Button("CancelBtn").click();
    });

    EXPECT_EQ(editor.result(), QDialog::Rejected);
    // Submit has already written to the state, so Cancel does not take 1.25 back. WorkX and the
    // picture point still hold 0.212 because they are brought into line only when the dialog ends
    // with OK.
    EXPECT_EQ(state.X[2], 1.25L);
    EXPECT_EQ(state.W[2], -4);
    EXPECT_EQ(state.A[2], 5);
    EXPECT_FALSE(state.Present[2]);
    EXPECT_EQ(state.WorkX[2], 0.212L);
    EXPECT_EQ(points.X[2], 0.212L);
    EXPECT_EQ(state.WorkW[2], 2);
    EXPECT_TRUE(window.calls.empty()); // New did nothing more
    EXPECT_TRUE(dialogs.errors.empty());
}

// Submit stores the fields one by one as it reads them and takes nothing back on an error. A
// becomes 8 and X 2.5, then the lone minus in Y raises the message, so Z keeps 1e-5 and the
// cleared present box has no effect.
TEST_F(TaonEditorTest, SubmitStopsAtTheFirstFieldThatIsNoNumber)
{
    editor.show();
    SelectSlot(2);
    Edit("EditA").setText(QStringLiteral("8"));
    Edit("EditX").setText(QStringLiteral("2,5"));
    Edit("EditY").setText(QStringLiteral("-"));
    Edit("EditZ").setText(QStringLiteral("3"));
    Check("PresentBox").setChecked(false);

    Button("Submit").click();

    EXPECT_EQ(dialogs.errors, std::vector<QString>{QStringLiteral("'-' is not a valid floating point value")});
    EXPECT_EQ(state.A[2], 8);
    EXPECT_EQ(state.X[2], 2.5L);
    EXPECT_EQ(state.Y[2], -3);
    EXPECT_EQ(state.Z[2], 1e-5L);
    EXPECT_TRUE(state.Present[2]);
    EXPECT_EQ(Cell(2, 1), QStringLiteral("5")); // the table was not refreshed
}

TEST_F(TaonEditorTest, OkWithTheSaveDialogCancelledAppliesNothingYetNewTakesItsOkBranch)
{
    session.SpiralMode = true;
    session.TimeCount = 40;
    // No answer is queued for the save dialog, so it counts as shown and cancelled. The editor
    // still closes as accepted, which makes New leave the spiral and reset the time count of 40,
    // while dt and the annihilation switch keep their old values.
    RunNew([&] {
        Edit("EditDT").setText(QStringLiteral("0,5"));
        Check("YesAnn").setChecked(true);
        Button("OKBtn").click();
    });

    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(dialogs.saveDialogsShown, 1);
    EXPECT_EQ(state.Dt, 0.0001L);
    EXPECT_EQ(state.AnnOn, 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_FALSE(session.SpiralMode);
    EXPECT_EQ(session.TimeCount, 0);
    // The order is compared too: the vector lists the window updates in the sequence New must make
    // them.
    EXPECT_EQ((std::vector<std::string>{"EnableGoAndNull", "ShowFileName", "ShowTimeCount", "DrawTaons", "ShowListing",
                                        "ShowDt"}),
              window.calls);
}

TEST_F(TaonEditorTest, OkSavesRemembersAndSyncsOnlyThePresentSlots)
{
    state.WorkX[5] = 55; // an absent slot keeps its copies
    dialogs.saveAnswers = {PathText("built.tao")};
    RunNew([&] {
        SelectSlot(2);
        Edit("EditY").setText(QStringLiteral("0,75"));
        // Y has to be submitted before OK: Submit puts 0.75 into the state, and from there OK
        // saves it and carries it to WorkY and the picture point.
        Button("Submit").click();
        Edit("EditDT").setText(QStringLiteral("0,002"));
        Edit("EditAnn").setText(QStringLiteral("0,03"));
        Check("YesAnn").setChecked(true);
        Button("OKBtn").click();
    });

    EXPECT_TRUE(dialogs.errors.empty());
    EXPECT_EQ(state.Dt, 0.002L);
    EXPECT_EQ(state.AnnDistance, 0.03L);
    EXPECT_EQ(state.AnnOn, 1);
    EXPECT_EQ(session.FileName, Path("built.tao"));
    EXPECT_EQ(session.StartName, Path("built.tao"));
    // The start file holds the bare path, without a line end.
    EXPECT_EQ(FileBytes(StartFile()), Path("built.tao"));
    EXPECT_EQ(state.WorkY[2], 0.75L);
    EXPECT_EQ(points.Y[2], 0.75L);
    // X of slot 5 is 7, so copying absent slots as well would have replaced 55 by 7.
    EXPECT_EQ(state.WorkX[5], 55);

    TaonFileRecord record{};
    ReadTaonFile(Path("built.tao"), record);
    TaonState reloaded = StartedState();
    PicturePoints reloadedPoints;
    LoadSnapshot(record, reloaded, reloadedPoints);
    EXPECT_EQ(reloaded.Dt, 0.002L);
    EXPECT_EQ(reloaded.AnnOn, 1);
    EXPECT_EQ(reloaded.Y[2], 0.75L);
    // An absent slot's values are saved too, and they come from X, not from the working copy,
    // which held 55.
    EXPECT_EQ(reloaded.X[5], 7);
}

// A configuration built in the editor and saved, opened again in a fresh state as after a
// restart, lists the same texts and runs to the same bits.
TEST_F(TaonEditorTest, BuiltSavedAndReopenedConfigurationListsAndRunsTheSame)
{
    dialogs.saveAnswers = {PathText("built.tao")};
    RunNew([&] {
        // Rows are slots 1 to 3, and columns follow the field names in the loop below. The second
        // row, for example, gives slot 2 A 2, B 1.5, X -0.25, Y 0.1, U -0.1 and W 0.05, with Z and
        // V zero.
        const char* const values[][8] = {{"1", "1,5", "0,25", "0", "0", "0", "0,1", "0"},
                                        {"2", "1,5", "-0,25", "0,1", "0", "0", "-0,1", "0,05"},
                                        {"1", "1,5", "0", "-0,3", "0,2", "0,01", "0", "0"}};
        for (int slot = 1; slot <= 3; ++slot) {
            // Selecting must come before typing, since it fills the fields with the slot's stored
            // values and decides which slot Submit writes to.
            SelectSlot(slot);
            int field = 0;
            for (const char* name : {"EditA", "EditB", "EditX", "EditY", "EditZ", "EditV", "EditU", "EditW"})
                Edit(name).setText(QString::fromLatin1(values[slot - 1][field++]));
            Check("PresentBox").setChecked(true);
            Button("Submit").click();
        }
        Edit("EditDT").setText(QStringLiteral("0,001"));
        Button("OKBtn").click();
    });
    ASSERT_TRUE(dialogs.errors.empty());

    TaonDocument reopenedDocument;
    TaonState& reopened = reopenedDocument.State().taons;
    // The document is built without a start-up, so the count and the idle flag that a start-up
    // leaves are set by hand.
    reopened.Count = MaxTaons;
    reopenedDocument.State().session.Idle = true;
    PicturePoints& reopenedPoints = reopenedDocument.State().points;
    FakeWindow restartedWindow{reopenedDocument, errors};
    DocumentCommands restarted(reopenedDocument, dialogs, errors, restartedWindow.Views(), StartFile());
    // The path to open is taken from the start file, so the test also depends on OK having
    // remembered the right name.
    dialogs.openAnswers = {QString::fromStdString(FileBytes(StartFile()))};
    restarted.Open();
    ASSERT_TRUE(dialogs.errors.empty());

    for (const ListedValues listed : {ListedValues::Positions, ListedValues::Velocities})
        for (int row = 0; row < ListingRows; ++row)
            for (int column = 0; column < ListingColumns; ++column)
                ASSERT_EQ(ListingCell(reopened, listed, column, row, ','),
                          ListingCell(state, listed, column, row, ','))
                    << row << "," << column;

    // Both states take the same 50 steps with the same options, so a difference in the results can
    // only come from what saving and loading changed.
    ProbeValues builtProbe, reopenedProbe;
    for (int step = 0; step < 50; ++step) {
        RunStep(state, points, builtProbe, StepOptions{}, ListedValues::Positions);
        RunStep(reopened, reopenedPoints, reopenedProbe, StepOptions{}, ListedValues::Positions);
    }
    // Comparing the bytes is stricter than comparing numbers: it tells 0 from -0 and covers the
    // whole array, unused slots included.
    EXPECT_EQ(std::memcmp(&reopened.X, &state.X, sizeof state.X), 0);
    EXPECT_EQ(std::memcmp(&reopened.V, &state.V, sizeof state.V), 0);
    EXPECT_EQ(std::memcmp(&reopened.W, &state.W, sizeof state.W), 0);
    // Without this check, two runs in which nothing moved would pass as equal.
    EXPECT_NE(state.X[1], 0.25L); // it did move
}

TEST_F(TaonEditorTest, OkThatFailsToSaveStillClosesWithOk)
{
    // The folder does not exist, so the save fails after a name was chosen. The error is reported
    // and the session's name stays empty, yet New still takes its OK branch and ends the spiral.
    dialogs.saveAnswers = {PathText("no/such/folder/x.tao")};
    session.SpiralMode = true;
    RunNew([&] { Button("OKBtn").click(); });

    EXPECT_EQ(editor.result(), QDialog::Accepted);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    EXPECT_TRUE(dialogs.errors[0].contains(QStringLiteral("x.tao")));
    EXPECT_EQ(session.FileName, std::string());
    EXPECT_FALSE(session.SpiralMode);
}

// Save As switches annihilation on but never off; OK sets it both ways.
TEST_F(TaonEditorTest, SaveAsCanOnlySwitchAnnihilationOn)
{
    struct Case {
        std::uint8_t before;
        bool checked;
        std::uint8_t saved;
    };
    // The second case shows that a cleared box leaves a 1 in place, and the last that an existing
    // 2 is kept as it is and not turned into 1 or 0.
    const Case cases[] = {{0, true, 1}, {1, false, 1}, {0, false, 0}, {2, false, 2}};
    editor.show();
    session.FileName = "current.tao";
    Edit("EditA").setText(QStringLiteral("77")); // typed, not submitted
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.before) << (c.checked ? " checked" : " cleared"));
        // The state is changed while the editor is open, so the box keeps its own setting and has
        // to be set separately for each case.
        state.AnnOn = c.before;
        Check("YesAnn").setChecked(c.checked);
        dialogs.saveAnswers = {PathText("as.tao")};
        dialogs.yesNoAnswers = {UserDialogs::Answer::Yes}; // replace the file of the case before

        Button("Saveas").click();

        // Reads the single byte at the switch's offset in the saved record, so the check does not
        // rely on the loading code.
        EXPECT_EQ(FileBytes(Path("as.tao")).at(TaonRecordLayout::AnnOn), char(c.saved));
        EXPECT_EQ(Edit("EditFileName").text(), PathText("as.tao"));
        EXPECT_EQ(Check("YesAnn").isChecked(), c.saved != 0); // shows what was saved
        EXPECT_TRUE(editor.isVisible());
    }
    EXPECT_EQ(Edit("EditA").text(), QStringLiteral("77"));
    // Unlike OK, Save As leaves the session's file name, the remembered name and the start file as
    // they were.
    EXPECT_EQ(session.FileName, "current.tao");
    EXPECT_TRUE(session.StartName.empty());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(StartFile())));

    // The same starting point as the second case, a 1 with a cleared box, but through OK it is
    // saved as 0. The new file name avoids the question about replacing.
    state.AnnOn = 1;
    Check("YesAnn").setChecked(false);
    dialogs.saveAnswers = {PathText("ok.tao")};
    Button("OKBtn").click();
    EXPECT_EQ(FileBytes(Path("ok.tao")).at(TaonRecordLayout::AnnOn), 0);
}

// Both saves of the editor ask before replacing a file; the name field shows only a name saved to.
TEST_F(TaonEditorTest, SavesAskBeforeReplacingAndTheNameShowsOnlyWhatWasSaved)
{
    editor.show();
    const QString shown = Edit("EditFileName").text();
    PutFileBytes(Path("taken.tao"), "kept");

    // The three attempts run from refused through failed to successful. The name field must still
    // show its first text after the first two, and the refused one must leave the old bytes in the
    // file.
    dialogs.saveAnswers = {PathText("taken.tao")};
    dialogs.yesNoAnswers = {UserDialogs::Answer::No};
    Button("Saveas").click();
    EXPECT_EQ(dialogs.questions, std::vector<QString>{QStringLiteral("taken.tao already exists.\nDo you want to replace it?")});
    EXPECT_EQ(FileBytes(Path("taken.tao")), "kept");
    EXPECT_EQ(Edit("EditFileName").text(), shown);

    dialogs.saveAnswers = {PathText("no folder/x.tao")};
    Button("Saveas").click();
    EXPECT_EQ(dialogs.errors.size(), 1u);
    EXPECT_EQ(Edit("EditFileName").text(), shown);

    // The first attempt's question is dropped so that the count below covers OK alone.
    dialogs.questions.clear();
    dialogs.saveAnswers = {PathText("taken.tao")};
    dialogs.yesNoAnswers = {UserDialogs::Answer::Yes};
    Button("OKBtn").click();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    // The old content was four bytes long, so a full record's size proves that the file was
    // replaced.
    EXPECT_EQ(FileBytes(Path("taken.tao")).size(), TaonRecordSize);
    EXPECT_EQ(session.FileName, Path("taken.tao"));
}

TEST_F(TaonEditorTest, TypedLettersAreRefusedInEveryNumericField)
{
    editor.show();
    for (const char* name :
         {"EditA", "EditB", "EditX", "EditY", "EditZ", "EditV", "EditU", "EditW", "EditDT", "EditAnn"}) {
        SCOPED_TRACE(name);
        QLineEdit& edit = Edit(name);
        edit.clear();
        edit.setFocus();
        // Digits, point, comma and minus pass; the letters, the plus and the space are dropped,
        // even the E that the fields themselves show in texts such as "1E-5". The filter judges
        // single keys and not the whole text, so "12.5,-9" can be typed although it is no number.
        QTest::keyClicks(&edit, "1a2.5E,-x+ 9");
        EXPECT_EQ(edit.text(), QStringLiteral("12.5,-9"));
        // Editing keys must get through the filter too; otherwise a typed character could not be
        // deleted.
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.text(), QStringLiteral("12.5,-"));
    }
}

} // namespace

} // namespace taon
