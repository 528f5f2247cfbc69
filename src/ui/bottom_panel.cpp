/*
 * Builds and lays out the panel below the picture: listing and commentary pages with the file name
 * on the left, run and view controls on the right. The constructor creates the widgets and keeps
 * them in ui_; Place later fits them to the window's width. The other methods only change how
 * controls look or translate between the law buttons and a Law, so running the simulation is left
 * to other code.
 */
#include "ui/bottom_panel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include "dynamics/law_descriptor.h"
#include "picture/view_commands.h"
#include "ui/circle_shape.h"
#include "ui/listing_table.h"
#include "ui/memo_edit.h"
#include "ui/numeric_key_filter.h"

namespace taon {

namespace {

constexpr int ControlPanelWidth = 243;
// The middle of the slider's range of 0 to 10.
constexpr int TrackBarStart = 5;

const QColor Lime(0, 255, 0), Green(0, 128, 0), Red(255, 0, 0), Maroon(128, 0, 0), Navy(0, 0, 128);

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// Sets several palette roles because labels and buttons draw their text with different ones. The
// palette is copied, changed and set again, since palette() gives read-only access.
void SetTextColour(QWidget* widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(widget->foregroundRole(), colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

} // namespace

// The widths given here are provisional, as Place replaces them. The control panel must exist
// before the two Build methods run, because they create their widgets inside it.
BottomPanel::BottomPanel(ListingModel* listingModel, QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);

    ui_.fileName = new QLineEdit(QStringLiteral("File Name"), this);
    ui_.fileName->setGeometry(0, 153, 353, 21);
    ui_.fileName->setFont(Bold(ui_.fileName->font()));
    QPalette namePalette = ui_.fileName->palette();
    namePalette.setColor(QPalette::Base, QColor(192, 192, 192));
    namePalette.setColor(QPalette::Text, Qt::blue);
    ui_.fileName->setPalette(namePalette);

    ui_.pages = new QTabWidget(this);
    ui_.pages->setGeometry(2, 0, 349, 152);
    // Made without a parent; addTab hands the page over to the tab widget, which then owns it.
    auto* listingPage = new QWidget;
    ui_.listing = new ListingTable(listingModel, listingPage);
    ui_.listing->setGeometry(-1, -2, 342, 125);
    ui_.pages->addTab(listingPage, QStringLiteral("Listing"));
    auto* commentPage = new QWidget;
    ui_.comment = new MemoEdit(QStringLiteral("No Comment"), commentPage);
    ui_.comment->setGeometry(0, 0, 341, 123);
    ui_.pages->addTab(commentPage, QStringLiteral("Commentary"));
    ui_.pages->setCurrentIndex(0);

    ui_.controlPanel = new QFrame(this);
    ui_.controlPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    BuildRunControls();
    BuildViewButtons();
}

void BottomPanel::BuildRunControls()
{
    QFrame* panel = ui_.controlPanel;
    auto* formula = new QGroupBox(QStringLiteral("Formula"), panel);
    formula->setGeometry(8, 0, 105, 105);
    // One radio button per entry of Laws(), 16 pixels apart: index 2 sits at 16 + 32 = 48.
    // SelectedLaw and SelectLaw rely on ui_.laws having the same order as Laws(). Sharing the
    // group box as parent makes the buttons exclude each other.
    for (std::size_t k = 0; k < Laws().size(); ++k) {
        const std::string_view caption = Laws()[k].caption;
        // A string_view need not end in a null character, so its length is passed along.
        ui_.laws[k] = new QRadioButton(QString::fromLatin1(caption.data(), qsizetype(caption.size())), formula);
        ui_.laws[k]->setGeometry(8, 16 + 16 * int(k), 94, 17);
    }
    ui_.laws[0]->setChecked(true);

    auto* timeCaption = new QLabel(QStringLiteral("Time:"), panel);
    timeCaption->setFont(Bold(timeCaption->font()));
    SetTextColour(timeCaption, Navy);
    timeCaption->move(120, 0);
    ui_.timeLabel = new QLabel(QStringLiteral("0"), panel);
    ui_.timeLabel->setFont(Bold(ui_.timeLabel->font()));
    ui_.timeLabel->setGeometry(168, 0, 72, 16);

    ui_.showList = new QCheckBox(QStringLiteral("Show Listing"), panel);
    ui_.showList->setGeometry(120, 24, 89, 17);
    ui_.showList->setChecked(true);

    ui_.cool = new QCheckBox(QStringLiteral("Cool"), panel);
    ui_.cool->setGeometry(120, 40, 49, 17);
    ui_.cool->setAutoFillBackground(true);
    QPalette coolPalette = ui_.cool->palette();
    // Colours both roles for the face, and below both for the text, so the box does not depend on
    // which one the style paints with.
    for (const QPalette::ColorRole face : {QPalette::Window, QPalette::Button})
        coolPalette.setColor(face, Qt::black);
    for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::ButtonText})
        coolPalette.setColor(text, Qt::white);
    ui_.cool->setPalette(coolPalette);

    auto* dtCaption = new QLabel(QStringLiteral("dt ="), panel);
    dtCaption->move(120, 68);
    ui_.editDt = new QLineEdit(QStringLiteral("0"), panel);
    ui_.editDt->setGeometry(144, 64, 49, 21);
    InstallNumericKeyFilter(ui_.editDt);

    ui_.nullVelocities = new QToolButton(panel);
    ui_.nullVelocities->setText(QStringLiteral("0"));
    ui_.nullVelocities->setToolTip(QStringLiteral("Make null of velocity"));
    QFont arial(QStringLiteral("Arial"));
    arial.setBold(true);
    arial.setPixelSize(16);
    ui_.nullVelocities->setFont(arial);
    ui_.nullVelocities->setGeometry(200, 62, 25, 25);

    ui_.trackBar = new QSlider(Qt::Horizontal, panel);
    ui_.trackBar->setRange(0, 10);
    ui_.trackBar->setValue(TrackBarStart);
    ui_.trackBar->setTickInterval(1);
    // Makes a click beside the handle move one step, where Qt's default page step of 10 would
    // cross the whole range.
    ui_.trackBar->setPageStep(1);
    ui_.trackBar->setTickPosition(QSlider::TicksBelow);
    ui_.trackBar->setToolTip(QStringLiteral("Amplitude"));
    ui_.trackBar->setGeometry(114, 89, 119, 33);

    // Lime lit and red dark is the idle look, the same colours ShowRunLook(false) sets.
    ui_.shapeLime = new CircleShape(Lime, panel);
    ui_.shapeLime->setGeometry(150, 121, 19, 21);
    ui_.shapeRed = new CircleShape(Maroon, panel);
    ui_.shapeRed->setGeometry(174, 121, 19, 21);

    ui_.go = new QPushButton(QStringLiteral("Go"), panel);
    ui_.go->setGeometry(131, 148, 86, 29);
}

void BottomPanel::BuildViewButtons()
{
    // Each entry holds a reference to a pointer in ui_, so assigning place.button in the loop
    // below fills the member itself, even though the table is const.
    struct ButtonPlace {
        QToolButton*& button;
        const char16_t* glyph;
        int left, top, width;
    };
    // Arrows in place of the glyphs of the symbol font the layout was drawn with.
    const std::array<ButtonPlace, 9> places{{
        {ui_.zoomOut, u"\u2B08", 12, 107, 37},
        {ui_.turns[std::size_t(TurnButton::TetaMinus)], u"\u21E7", 60, 107, 23},
        {ui_.turns[std::size_t(TurnButton::PsiMinus)], u"\u2B01", 84, 107, 23},
        {ui_.turns[std::size_t(TurnButton::PhiPlus)], u"\u21E6", 36, 131, 23},
        {ui_.stopSpin, u"", 60, 131, 23},
        {ui_.turns[std::size_t(TurnButton::PhiMinus)], u"\u21E8", 84, 131, 23},
        {ui_.zoomIn, u"\u2B0B", 12, 155, 37},
        {ui_.turns[std::size_t(TurnButton::TetaPlus)], u"\u21E9", 60, 155, 23},
        {ui_.turns[std::size_t(TurnButton::PsiPlus)], u"\u2B03", 84, 155, 23},
    }};
    QFont glyphFont = font();
    glyphFont.setPixelSize(14);
    for (const ButtonPlace& place : places) {
        place.button = new QToolButton(ui_.controlPanel);
        place.button->setText(QString::fromUtf16(place.glyph));
        place.button->setFont(glyphFont);
        place.button->setGeometry(place.left, place.top, place.width, 22);
        // Clicking a view button therefore leaves the keyboard focus where it was.
        place.button->setFocusPolicy(Qt::NoFocus);
    }
}

// Keeps the control panel at the right edge with its fixed width and gives the left part the rest.
// At width 800 the panel starts at 557, so w = 552, the file name gets 555, the listing 550 and
// each column (552 - 30) / 6 = 87.
void BottomPanel::Place(int top, int width)
{
    setGeometry(0, top, width, Height);
    ui_.controlPanel->setGeometry(width - ControlPanelWidth, 0, ControlPanelWidth, Height);

    // Reads the panel's new position, so the panel has to be moved first.
    const int w = ui_.controlPanel->x() - 5;
    ui_.fileName->resize(w + 3, ui_.fileName->height());
    ui_.comment->resize(w + 3, ui_.pages->height() - 29);
    ui_.pages->resize(w, ui_.pages->height());
    ui_.listing->resize(w - 2, ui_.listing->height());
    ui_.listing->SetColumnWidth((w - 30) / 6);
}

// Brings the button, lamps and velocity button in line with the running state; it neither starts
// nor stops anything. While running, red is bright and green dark; when idle, it is the reverse.
// Go is the default button only when idle.
void BottomPanel::ShowRunLook(bool running)
{
    ui_.go->setText(running ? QStringLiteral("Stop") : QStringLiteral("Go"));
    ui_.go->setIcon(style()->standardIcon(running ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogOkButton));
    ui_.go->setDefault(!running);
    ui_.shapeRed->SetBrush(running ? Red : Maroon);
    ui_.shapeLime->SetBrush(running ? Green : Lime);
    ui_.nullVelocities->setEnabled(!running);
    // Returning here keeps a "Yes Null" shown while idle; only a start resets it to "0".
    if (!running)
        return;
    // "Yes Null" lasts until the next Go.
    ui_.nullVelocities->setText(QStringLiteral("0"));
    SetTextColour(ui_.nullVelocities, Maroon);
}

// Changes the button's text and colour only; the velocities themselves are not touched here.
void BottomPanel::ShowVelocitiesNulled()
{
    ui_.nullVelocities->setText(QStringLiteral("Yes Null"));
    SetTextColour(ui_.nullVelocities, Maroon);
}

Law BottomPanel::SelectedLaw() const
{
    // The answer if no button is checked.
    Law law = Law::E;
    for (std::size_t k = 0; k < Laws().size(); ++k)
        if (ui_.laws[k]->isChecked())
            law = Laws()[k].law;
    return law;
}

// Checking one button unchecks the others in its group. A law that is not in Laws() leaves the
// selection as it was.
void BottomPanel::SelectLaw(Law law)
{
    for (std::size_t k = 0; k < Laws().size(); ++k)
        if (Laws()[k].law == law)
            ui_.laws[k]->setChecked(true);
}

} // namespace taon
