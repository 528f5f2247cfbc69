/*
 * Edits the simulator's state in place, one slot at a time, in a dialog laid out at fixed pixel
 * positions. When the program shows it, the controls are filled from the state; choosing a table
 * row loads that slot into the number fields, and Submit writes them back. The time step and the
 * annihilation settings reach the state only through the two save commands, which ask for a file
 * name first. Storing and saving run inside errors_.Guard, and nothing is rolled back: what was
 * stored before a fault stays stored.
 */
#include "ui/taon_editor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <optional>
#include <vector>

#include "ui/document_commands.h"
#include "dynamics/law_descriptor.h"
#include "model/listing_text.h"
#include "model/number_text.h"
#include "ui/file_text.h"
#include "ui/numeric_key_filter.h"
#include "ui/save_file_choice.h"
#include "ui/screen_placement.h"
#include "ui/table_corner_text.h"
#include "ui/user_dialogs.h"

namespace taon {

namespace {

constexpr int ClientWidth = 787;
constexpr int ClientHeight = 449;
constexpr int TableColumns = 5; // A, B and three components; the slot number is the row header
constexpr int ColumnWidth = 60;
constexpr int RowHeight = 18;

// The law formulas as the dialog shows them; the shorter ones padded to the longest.
QString PaddedFormula(std::string_view formula)
{
    // The longest formula sets the width for all of them: with lengths of 20 and 26, the shorter
    // one gets six trailing spaces. The size is passed to fromLatin1 because a string_view need
    // not end in a null.
    std::size_t longest = 0;
    for (const LawDescriptor& law : Laws())
        longest = std::max(longest, law.formula.size());
    return QString::fromLatin1(formula.data(), qsizetype(formula.size()))
        .leftJustified(qsizetype(longest), QLatin1Char(' '));
}

QLabel* InfoLabel(QWidget* parent, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("QLabel { background-color: aqua; color: blue; }"));
    label->move(left, top);
    // No layout manages these labels, so each takes its size from its text once the style is set.
    label->adjustSize();
    return label;
}

QLineEdit* NumberEdit(QWidget* parent, const char* name, const char* caption, int top)
{
    // An empty caption makes no label, but the edit keeps its place at 42, in line with the
    // captioned ones.
    if (*caption) {
        auto* label = new QLabel(QString::fromLatin1(caption), parent);
        label->setGeometry(10, top + 3, 30, 17);
    }
    auto* edit = new QLineEdit(QStringLiteral("0"), parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(42, top, 120, 21);
    InstallNumericKeyFilter(edit);
    return edit;
}

QPushButton* Button(QWidget* parent, std::optional<QStyle::StandardPixmap> icon, const char* text, const char* name,
                    QRect place)
{
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    if (icon)
        button->setIcon(parent->style()->standardIcon(*icon));
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

} // namespace

TaonEditor::TaonEditor(TaonState& state, PicturePoints& points, SessionState& session, DocumentCommands& documents,
                       UserDialogs& dialogs, char decimalSeparator, QWidget* parent)
    : QDialog(parent), state_(state), points_(points), session_(session), documents_(documents), dialogs_(dialogs),
      errors_(dialogs, this), decimalSeparator_(decimalSeparator)
{
    setObjectName(QStringLiteral("EditDlg"));
    setWindowTitle(QStringLiteral(" Editing of gravon's values"));
    setModal(true);
    BuildLayout();
    // Pairs each number field with the state array it shows, so that loading and storing a slot
    // run over the same list. The edit pointers are copied here, so BuildLayout must have created
    // them already.
    slotFields_ = {{{EditA, &TaonState::A},
                    {EditB, &TaonState::B},
                    {EditX, &TaonState::X},
                    {EditY, &TaonState::Y},
                    {EditZ, &TaonState::Z},
                    {EditV, &TaonState::V},
                    {EditU, &TaonState::U},
                    {EditW, &TaonState::W}}};

    // Connected only after BuildLayout, whose setCurrentCell would otherwise call ShowChosenTaon
    // before slotFields_ is filled.
    connect(SlotTable, &QTableWidget::currentCellChanged, this, &TaonEditor::ShowChosenTaon);
    // A click on the cell that is already current does not change the current cell; this
    // connection makes it reload the slot's stored values, dropping text not yet submitted.
    connect(SlotTable, &QTableWidget::cellClicked, this, &TaonEditor::ShowChosenTaon);
    connect(SlotTable, &QTableWidget::cellDoubleClicked, this, &TaonEditor::SwitchPositionsAndVelocities);
    connect(SlotTable->horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TaonEditor::SwitchPositionsAndVelocities);
    connect(SlotTable->verticalHeader(), &QHeaderView::sectionDoubleClicked, this, &TaonEditor::SwitchPositionsAndVelocities);
    connect(Submit, &QPushButton::clicked, this, &TaonEditor::StoreCurrentTaon);
    connect(Saveas, &QPushButton::clicked, this, &TaonEditor::SaveCopy);
    connect(OKBtn, &QPushButton::clicked, this, &TaonEditor::SaveAndClose);
    // Rejecting only closes the dialog: slots submitted before are already in the state and stay
    // changed.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TaonEditor::BuildLayout()
{
    setFixedSize(ClientWidth, ClientHeight);
    // No outer size is passed, so showing the dialog centres it and leaves the fixed client size
    // alone.
    PlaceCentredOnScreen(*this);

    // The number fields in their frames, in the order Tab goes through them.
    struct FieldPlace {
        // A reference to the dialog's own pointer member, so that the loop below can create the
        // field and store it there in one step.
        QLineEdit*& edit;
        const char* name;
        const char* caption;
        int top; // in the frame
    };
    struct FramePlace {
        const char* title;
        QRect place;
        std::vector<FieldPlace> fields;
        QGroupBox** frame = nullptr; // where a frame that gets more controls is kept
    };
    // Filled by the loop through the frame pointer in the table below, then used as the parent of
    // the annihilation check box.
    QGroupBox* annihilationFrame = nullptr;
    const FramePlace frames[] = {
        {"Differential of time", {8, 30, 185, 52}, {{EditDT, "EditDT", "dt =", 22}}},
        {"Annigilation", {8, 88, 185, 76}, {{EditAnn, "EditAnn", "", 22}}, &annihilationFrame},
        {"Parametrs", {218, 30, 170, 76}, {{EditA, "EditA", "A =", 22}, {EditB, "EditB", "B =", 47}}},
        {"Coordinats",
         {218, 110, 170, 101},
         {{EditX, "EditX", "X =", 22}, {EditY, "EditY", "Y =", 47}, {EditZ, "EditZ", "Z =", 72}}},
        {"VeloCity",
         {218, 215, 170, 101},
         {{EditV, "EditV", "V =", 22}, {EditU, "EditU", "U =", 47}, {EditW, "EditW", "W =", 72}}},
    };
    for (const FramePlace& frame : frames) {
        auto* group = new QGroupBox(QString::fromLatin1(frame.title), this);
        group->setGeometry(frame.place);
        for (const FieldPlace& field : frame.fields)
            field.edit = NumberEdit(group, field.name, field.caption, field.top);
        if (frame.frame)
            *frame.frame = group;
    }
    // The first show overwrites both texts with the state's values, through ShowGlobalFields.
    EditDT->setText(QStringLiteral("0,01"));
    EditAnn->setText(QStringLiteral("0,01"));
    YesAnn = new QCheckBox(QStringLiteral("Yes Annigilation"), annihilationFrame);
    YesAnn->setObjectName(QStringLiteral("YesAnn"));
    YesAnn->setGeometry(10, 50, 165, 19);
    // The check box is created after all the number fields, so without this Tab would reach it
    // only after EditW instead of right after EditAnn.
    setTabOrder(EditAnn, YesAnn);

    // The captions: the global parameters' heading, the formulas and the slot's number.
    InfoLabel(this, QStringLiteral("Global parametrs"), 8, 8);
    // Laws without a formula take up no line. Two formulas would stand at 178 and 202 and leave
    // top at 226, which puts the two parameter labels at 234 and 258.
    int top = 178;
    for (const LawDescriptor& law : Laws()) {
        if (law.formula.empty())
            continue;
        InfoLabel(this, PaddedFormula(law.formula), 8, top);
        top += 24;
    }
    InfoLabel(this, QStringLiteral("Parameter C = 1.924"), 8, top + 8);
    InfoLabel(this, QStringLiteral("Parameter D = 2.25"), 8, top + 32);
    auto* taonLabel = new QLabel(QStringLiteral("Gravon"), this);
    taonLabel->setGeometry(226, 10, 50, 17);
    NumberOfTaon = new QLabel(QStringLiteral("1"), this);
    NumberOfTaon->setObjectName(QStringLiteral("NumberOfTaon"));
    QFont bold = NumberOfTaon->font();
    bold.setBold(true);
    NumberOfTaon->setFont(bold);
    NumberOfTaon->setGeometry(278, 10, 40, 17);

    PresentBox = new QCheckBox(QStringLiteral("There is Gravon"), this);
    PresentBox->setObjectName(QStringLiteral("PresentBox"));
    PresentBox->setGeometry(228, 324, 160, 19);
    Submit = Button(this, QStyle::SP_DialogApplyButton, "&Yes", "Submit", {218, 352, 82, 27});
    Saveas = Button(this, std::nullopt, "Save As", "Saveas", {306, 352, 82, 27});

    // Right: the table of all slots, the slot number in the row header.
    SlotTable = new QTableWidget(MaxTaons, TableColumns, this);
    SlotTable->setObjectName(QStringLiteral("SlotTable"));
    SlotTable->setGeometry(396, 8, 383, 392);
    SlotTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SlotTable->setSelectionMode(QAbstractItemView::SingleSelection);
    SlotTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SlotTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    for (QHeaderView* header : {SlotTable->horizontalHeader(), SlotTable->verticalHeader()}) {
        header->setSectionResizeMode(QHeaderView::Fixed);
        // Header sections ignore single clicks but still report double clicks, which the
        // constructor connects to the switch between positions and velocities.
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        // Lowered before the default sizes are set, because Qt does not let a default section size
        // go below the minimum, and a style's own minimum may be more than RowHeight.
        header->setMinimumSectionSize(RowHeight);
    }
    SlotTable->horizontalHeader()->setDefaultSectionSize(ColumnWidth);
    SlotTable->horizontalHeader()->setFixedHeight(RowHeight);
    SlotTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    SlotTable->verticalHeader()->setFixedWidth(ColumnWidth);
    SlotTable->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Every cell and header gets its item now, because ShowEditorTable sets their texts without
    // testing for null. The cells lack the editable flag: values change through the number fields
    // alone.
    for (int row = 0; row < MaxTaons; ++row) {
        auto* number = new QTableWidgetItem(QString::number(row + 1));
        SlotTable->setVerticalHeaderItem(row, number);
        for (int column = 0; column < TableColumns; ++column) {
            auto* cell = new QTableWidgetItem();
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            SlotTable->setItem(row, column, cell);
        }
    }
    for (int column = 0; column < TableColumns; ++column)
        SlotTable->setHorizontalHeaderItem(column, new QTableWidgetItem());
    // Without a current cell currentRow() is -1, and CurrentSlot would return 0, which is no slot
    // of the table.
    SlotTable->setCurrentCell(0, 0);

    // Bottom: the file name and the closing buttons.
    auto* fileNameLabel = new QLabel(QStringLiteral("FileName"), this);
    fileNameLabel->setGeometry(8, 398, 100, 17);
    EditFileName = new QLineEdit(QStringLiteral("EditFileName"), this);
    EditFileName->setObjectName(QStringLiteral("EditFileName"));
    EditFileName->setGeometry(8, 416, 376, 23);
    QFont fileNameFont = EditFileName->font();
    fileNameFont.setBold(true);
    EditFileName->setFont(fileNameFont);
    QPalette fileNameColours = EditFileName->palette();
    fileNameColours.setColor(QPalette::Text, Qt::blue);
    EditFileName->setPalette(fileNameColours);
    OKBtn = Button(this, QStyle::SP_DialogOkButton, "OK", "OKBtn", {604, 412, 85, 29});
    CancelBtn = Button(this, QStyle::SP_DialogCancelButton, "Cancel", "CancelBtn", {694, 412, 85, 29});

    // Enter in a field submits it; OK stays a click away.
    Submit->setDefault(true);
}

void TaonEditor::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; refilling then would wipe what the user has typed.
    if (!event->spontaneous())
        FillFromState();
    QDialog::showEvent(event);
}

// The table's current row is kept from one show to the next, so the slot shown is the one chosen
// last, with its values read afresh from the state.
void TaonEditor::FillFromState()
{
    EditFileName->setText(TextFromFile(session_.FileName));
    ShowCurrentTaon();
    ShowGlobalFields();
    ShowEditorTable();
}

void TaonEditor::ShowGlobalFields()
{
    EditDT->setText(NumberText(state_.Dt));
    EditAnn->setText(NumberText(state_.AnnDistance));
    YesAnn->setChecked(state_.AnnOn != 0);
}

// Table rows count from 0 and slots from 1: row 0 is slot 1.
int TaonEditor::CurrentSlot() const { return SlotTable->currentRow() + 1; }

QString TaonEditor::NumberText(Extended value) const
{
    return QString::fromStdString(FormatNumber(value, decimalSeparator_));
}

// Reads with the same separator that NumberText writes, so a value shown in a field can be read
// back.
Extended TaonEditor::FieldValue(const QLineEdit& edit) const
{
    return ParseNumber(edit.text().toStdString(), decimalSeparator_);
}

void TaonEditor::ShowEditorTable()
{
    const QStringList titles = EditorVelocities
                                   ? QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("V(x)"),
                                                 QStringLiteral("U(y)"), QStringLiteral("W(z)")}
                                   : QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("X"),
                                                 QStringLiteral("Y"), QStringLiteral("Z")};
    SetCornerText(*SlotTable, EditorVelocities ? QStringLiteral("Velo") : QStringLiteral("Gravons"));
    for (int column = 0; column < TableColumns; ++column)
        SlotTable->horizontalHeaderItem(column)->setText(titles[column]);
    // Slot 3 fills row 2, and its table columns 0 to 4 ask ListingCell for columns 1 to 5. Count
    // must not exceed MaxTaons, since the table has no items beyond that row.
    for (int slot = 1; slot <= state_.Count; ++slot) {
        SlotTable->verticalHeaderItem(slot - 1)->setText(QString::number(slot));
        // The slot rows read like the main listing's: empty cells for an absent slot.
        for (int column = 0; column < TableColumns; ++column)
            SlotTable->item(slot - 1, column)
                ->setText(QString::fromStdString(
                    ListingCell(state_, ListedValuesFor(EditorVelocities), column + 1, slot, decimalSeparator_)));
    }
}

// Loads the fields from the state even when the slot is marked absent; only PresentBox tells the
// difference. Anything typed and not submitted is overwritten, also when another row is chosen.
void TaonEditor::ShowCurrentTaon()
{
    const int slot = CurrentSlot();
    NumberOfTaon->setText(QString::number(slot));
    for (const SlotField& field : slotFields_)
        field.edit->setText(NumberText((state_.*field.value)[slot]));
    PresentBox->setChecked(state_.Present[slot] != 0);
}

void TaonEditor::ShowChosenTaon()
{
    ShowCurrentTaon();
    ShowEditorTable();
}

// Only the table switches: the number fields show position and velocity side by side. Shows do not
// reset the choice, so the dialog comes back with the columns last used.
void TaonEditor::SwitchPositionsAndVelocities()
{
    EditorVelocities = !EditorVelocities;
    ShowEditorTable();
}

void TaonEditor::StoreCurrentTaon()
{
    errors_.Guard([this] {
        // The slot is taken from the label, which ShowCurrentTaon sets together with the fields,
        // so the values go to the slot they were loaded from. If Y does not convert, A, B and X
        // are already new, while Y, Z, the velocities and Present keep their old values and the
        // table is not redrawn.
        const int slot = NumberOfTaon->text().toInt();
        // Each field is stored as soon as it converts; a bad one stops the rest.
        for (const SlotField& field : slotFields_)
            (state_.*field.value)[slot] = FieldValue(*field.edit);
        state_.Present[slot] = PresentBox->isChecked() ? 1 : 0;
        ShowEditorTable();
    });
    // Sent after a failed conversion too, because some of the fields may have been stored before
    // it.
    emit StateChanged(QStringLiteral("Edit of taon %1").arg(NumberOfTaon->text()));
}

// With OnOnly an unchecked box leaves AnnOn as it was; with OnOrOff it clears it. Dt is stored
// before the distance is read, so a bad distance still leaves the new Dt in place.
void TaonEditor::StoreGlobalFields(AnnihilationSwitch annihilation)
{
    state_.Dt = FieldValue(*EditDT);
    state_.AnnDistance = FieldValue(*EditAnn);
    if (YesAnn->isChecked())
        state_.AnnOn = 1;
    else if (annihilation == AnnihilationSwitch::OnOrOff)
        state_.AnnOn = 0;
}

void TaonEditor::SaveAndClose()
{
    errors_.Guard([this] {
        // The name is asked for before anything is stored. Cancelling leaves only the lambda: the
        // global fields are dropped, and accept() below still closes the dialog. Slot fields that
        // were not submitted are not stored here either.
        const QString chosen = ChooseFileToSave(dialogs_, this);
        if (chosen.isEmpty())
            return;
        const std::string name = FileNameBytes(chosen);
        StoreGlobalFields(AnnihilationSwitch::OnOrOff);
        documents_.SaveForEditor(name);
        // Reached only when the save came back without a fault; a failed one leaves the points as
        // they were, although the global fields have already changed.
        SyncCopies(state_, points_, SyncScope::PresentSlots);
    });
    // OK closes the dialog whatever became of the save; New acts on that.
    accept();
}

// Unlike SaveAndClose this keeps the dialog open. A fault while storing or saving skips the rest
// of the lambda, so the file name field and the global fields are then not refreshed.
void TaonEditor::SaveCopy()
{
    errors_.Guard([this] {
        const QString chosen = ChooseFileToSave(dialogs_, this);
        if (chosen.isEmpty())
            return;
        // Save As can switch annihilation on, never off.
        StoreGlobalFields(AnnihilationSwitch::OnOnly);
        documents_.SaveCopy(FileNameBytes(chosen));
        // The name shows only what was saved.
        EditFileName->setText(chosen);
        // The global fields show what was saved: an annihilation left on shows checked.
        ShowGlobalFields();
    });
    // Sent after a cancel or a fault as well, so the signal alone does not mean that the state
    // changed or that a file was written.
    emit StateChanged(QStringLiteral("Save As in the editor"));
}

} // namespace taon
