/*
 * Assembles the main window and passes events between the document, the run and the views. The
 * constructor builds the picture, bottom panel and menus first, then the command objects that work
 * on them, and loads the start state before the remaining tools are made. Go starts and stops a
 * run through StartOrStopRun, with state_.session.Idle telling which of the two is due. During a
 * run the progressed signal leads to ShowRunProgress, which updates figures at each report but
 * paints only when asked to. Resizing places the controls anew and redraws, keeping any fault in
 * errors_ until the window is visible.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <memory>

#include "figures/spiral.h"
#include "picture/projection.h"
#include "ui/about_box.h"
#include "ui/bottom_panel.h"
#include "ui/built_in_resources.h"
#include "ui/document_controls.h"
#include "ui/explore_tools.h"
#include "ui/export_commands.h"
#include "ui/file_text.h"
#include "ui/taon_editor.h"
#include "ui/help_commands.h"
#include "ui/listing_model.h"
#include "ui/picture_touch.h"
#include "ui/picture_view_commands.h"
#include "ui/picture_widget.h"
#include "ui/plots_window.h"
#include "ui/probe_panel.h"
#include "ui/run_speed_menu.h"
#include "ui/screen_placement.h"
#include "ui/start_up.h"
#include "ui/user_dialogs.h"
#include "ui/window_layout.h"

namespace taon {

namespace {

// Below this the probe strip or the bottom panel's controls would be cut off.
constexpr int ProbeStripWidth = 593, ProbeStripBottom = 57;
constexpr QSize SmallestClient(ProbeStripWidth, ProbeStripBottom + BottomPanel::Height);
constexpr int SpinIntervalMs = 300;

// The listing and the fields take the separator as a single char, so only a one-character ASCII
// decimal point can be used. A locale with a comma gives ','; one with the Arabic separator U+066B
// falls back to '.'.
char LocaleDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.size() == 1 && point[0].unicode() < 128 ? char(point[0].unicode()) : '.';
}

QAction* AddAction(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {})
{
    QAction* action = menu->addAction(caption);
    action->setShortcut(shortcut);
    return action;
}

// A focus change that VCL-style "exit" handlers see: focus moving to another control of the
// window, not the window losing activation or a menu opening.
bool IsExit(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

// The modifiers must equal Ctrl exactly. Ctrl+Shift+Left, which selects a word in an edit, is
// therefore not taken, nor is a keypad arrow, whose event carries a modifier of its own.
bool IsManagerShortcut(const QKeyEvent* key)
{
    if (key->modifiers() != Qt::ControlModifier)
        return false;
    switch (key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: return true;
    default: return false;
    }
}

// Ctrl+Left and Ctrl+Right in a text control move its cursor by word, as in every editor.
bool IsWordMoveInText(const QObject* watched, const QKeyEvent* key)
{
    // Looks at the key and the control only; the caller has already made sure that Ctrl is held.
    // Up and Down are left out, so they move the picture even from a text control.
    return (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
           (qobject_cast<const QLineEdit*>(watched) || qobject_cast<const QPlainTextEdit*>(watched));
}

} // namespace

// The order of the steps matters, as later objects are given references to earlier ones: the
// controls need the built panels, the document commands need the controls, and the editor needs
// the document commands. The event filter goes in only after these exist, because its handlers use
// them. It reaches just the widgets present at that moment; a child widget made further down is
// not filtered unless it is given the filter itself.
MainWindow::MainWindow(UserDialogs& dialogs, const QString& configFolder, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      configFolder_(configFolder),
      separator_(LocaleDecimalSeparator()),
      errors_(dialogs, this),
      listingModel_(new ListingModel(this)),
      run_(document_, errors_, [this] { return StopCmChecked(); })
{
    setWindowTitle(QStringLiteral(" << Taltomerix 3 >>"));
    // Comes before the icon is set, as the icon's path starts with ":/" and so names a Qt
    // resource.
    LoadBuiltInResources();
    setWindowIcon(QIcon(QStringLiteral(":/taltomerix3.png")));
    setFont(WindowFont());

    auto* client = new QWidget(this);
    setCentralWidget(client);
    BuildPicture(client);
    BuildBottomPanel(client);
    BuildMenus();
    connect(&run_, &RunController::progressed, this, &MainWindow::ShowRunProgress);
    documentControls_ = new DocumentControls(document_, *ui_.bottomPanel, *ui_.blockade, *listingModel_, *ui_.picture,
                                             errors_, separator_, this);
    // Takes *documentControls_ by dereference, so it cannot be moved above the line that creates
    // the controls.
    documents_ = std::make_unique<DocumentCommands>(
        document_, dialogs, errors_, DocumentViews{this, *ui_.picture, *documentControls_, *ui_.bottomPanel},
        FileNameBytes(StartFilePath()));
    // The memo tells the file commands of the user's typing, once they are there to hear it.
    connect(Panel().comment, &QPlainTextEdit::textChanged, this, [this] { documents_->NoteMemoChange(); });
    aboutBox_ = new AboutBox(this);
    editor_ = new TaonEditor(state_.taons, state_.points, state_.session, *documents_, dialogs_, separator_, this);
    connect(editor_, &TaonEditor::StateChanged, this, [this](const QString& what) { document_.Record(what); });
    ShowRunLook(false);
    // Go stays off while the start state is loaded; what StartUp leaves in SpiralMode then decides
    // whether it is enabled.
    Panel().go->setEnabled(false);

    // Edits would take Ctrl+Up and Ctrl+Down for themselves; here they move the picture.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);

    centralWidget()->setMinimumSize(SmallestClient);
    resize(StartUpWindowSize);
    PlaceCentredOnScreen(*this, StartUpWindowSize);
    // Qt would otherwise put the layout off until events are handled, and PlaceControls would read
    // an outdated size from the central widget.
    layout()->activate();
    PlaceControls(); // sets the picture's centre from the window's size
    const std::optional<QString> commentary = StartUp(document_, errors_, StartFilePath());
    // Go acts on taons, not on the spiral.
    Panel().go->setEnabled(!state_.session.SpiralMode);
    if (commentary)
        documents_->ShowCommentary(*commentary);
    ShowListing();
    document_.ResetUndo();
    explore_ = new ExploreTools(document_, run_, errors_, *ui_.picture, *ui_.probe, separator_, ui_.explore, this);
    plots_ = new PlotsWindow(run_, document_, errors_, dialogs_, ui_.explore, this);
    runSpeed_ = new RunSpeedMenu(run_, state_.session, *Panel().go, errors_, ui_.explore, this);
    AddDesktopTools();
    exports_ = new ExportCommands(*ui_.picture, state_.taons, state_.session, errors_, dialogs_, ui_.file, this);
    touch_ = new PictureTouch(document_, *ui_.picture, *documentControls_, errors_, this);
    touch_->AddCommands(*ui_.explore);
    new PictureViewCommands(state_, controls_, ui_, *touch_, errors_, this);
}

// This body runs while every member and child widget still exists. The members are destroyed next,
// and the child widgets last, by the QWidget base. Stopping the run here ends it while the panels
// that show its progress are still there.
MainWindow::~MainWindow()
{
    run_.Stop();
    // The document goes before the window's parts: its stack empties for none of them.
    document_.UndoStack().disconnect(explore_);
}

QString MainWindow::StartFilePath() const { return configFolder_ + QStringLiteral("/Start.048"); }

void MainWindow::BuildPicture(QWidget* client)
{
    // The callback reads ui_.probe, which is set only further down in this method, so it must not
    // be called before BuildPicture is done. The same holds for the callback given to run_ in the
    // constructor.
    ui_.picture = new PictureWidget(state_, controls_, [this] { return StopCmChecked(); }, client);

    ui_.blockade = new QCheckBox(
        QStringLiteral("* Blockade Y, Z in positions - 41 -:- 44  and  Blockade X, Y, Z in positions - 45 -:- 48 *"),
        ui_.picture);
    ui_.blockade->setGeometry(0, 0, 593, 17);
    // The box lies on top of the picture as its child; without a fill of its own the picture would
    // show through behind the text.
    ui_.blockade->setAutoFillBackground(true);
    ui_.blockade->setBackgroundRole(QPalette::Button);

    ui_.probe = new ProbePanel(ui_.picture);
    // Starts on the last pixel row of the check box, which covers rows 0 to 16. With a height of
    // 41 it ends at 16 + 41 = 57, the value of ProbeStripBottom, and its width equals
    // ProbeStripWidth. Change these numbers together, or the smallest window size no longer fits
    // the strip.
    ui_.probe->setGeometry(0, 16, 593, 41);
    connect(ui_.probe->CalculateButton(), &QPushButton::clicked, this, [this] { CalculateCmFromListing(); });
    connect(ui_.probe->ResetButton(), &QPushButton::clicked, this, [this] { ui_.probe->Reset(); });
}

void MainWindow::BuildBottomPanel(QWidget* client)
{
    ui_.bottomPanel = new BottomPanel(listingModel_, client);
    const BottomPanelWidgets& panel = ui_.bottomPanel->Widgets();
    connect(panel.nullVelocities, &QToolButton::clicked, this, &MainWindow::NullVelocitiesAndOfferSave);
    connect(panel.go, &QPushButton::clicked, this, [this] { Guarded([this] { StartOrStopRun(); }); });

    // Go is the default button while idle (Enter) and the cancel button while running (Escape).
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &MainWindow::EnterPressed);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this, go = panel.go] {
        // While a run goes, Escape clicks Go and so takes the same path as the mouse. With Go
        // disabled during a run it does nothing, and when idle it clears the selection instead.
        if (!state_.session.Idle && go->isEnabled())
            go->click();
        else if (state_.session.Idle)
            document_.Select(std::nullopt);
    });

    ui_.spinTimer = new QTimer(this);
    ui_.spinTimer->setInterval(SpinIntervalMs);
    ui_.spinTimer->start();
}

// Creates the actions and keeps them in ui_, but connects only some of them here. The spin, number
// and centring commands and the four arrow commands are merely stored; the constructor hands ui_
// to PictureViewCommands at its end.
void MainWindow::BuildMenus()
{
    QMenu* file = ui_.file = menuBar()->addMenu(QStringLiteral("File"));
    ui_.newFile = AddAction(file, QStringLiteral("New"), Qt::Key_F2);
    ui_.open = AddAction(file, QStringLiteral("Open"), Qt::Key_F3);
    ui_.save = AddAction(file, QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
    ui_.saveAs = AddAction(file, QStringLiteral("Save As ..."));
    file->addSeparator();
    ui_.exit = AddAction(file, QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X));
    connect(ui_.newFile, &QAction::triggered, this, &MainWindow::NewFromEditor);
    connect(ui_.open, &QAction::triggered, this, &MainWindow::OpenChosenFile);
    connect(ui_.save, &QAction::triggered, this, &MainWindow::SaveToCurrentFile);
    connect(ui_.saveAs, &QAction::triggered, this, &MainWindow::SaveUnderNewName);
    connect(ui_.exit, &QAction::triggered, this, &QWidget::close);

    QMenu* view = menuBar()->addMenu(QStringLiteral("View"));
    ui_.images = view->addMenu(QStringLiteral("Show Images"));
    ui_.taons = AddAction(ui_.images, QStringLiteral("Taons"), Qt::Key_F5);
    ui_.spiral = AddAction(ui_.images, QStringLiteral("Spiral"));
    ui_.showSpin = AddAction(view, QStringLiteral("ShowSpin"), Qt::Key_F6);
    ui_.showNumbers = AddAction(view, QStringLiteral("Show Numbers of Points"), Qt::Key_F7);
    ui_.moveToCenter = AddAction(view, QStringLiteral("Move to center"), Qt::Key_F8);
    ui_.showSpin->setCheckable(true);
    ui_.showNumbers->setCheckable(true);
    connect(ui_.taons, &QAction::triggered, this, &MainWindow::BringBackTaons);
    connect(ui_.spiral, &QAction::triggered, this, [this] { Guarded([this] { ShowSpiral(); }); });

    // The "Manager" menu is never shown; its commands answer only their shortcuts.
    const auto managerAction = [this](const QString& caption, Qt::Key key) {
        auto* action = new QAction(caption, this);
        action->setShortcut(QKeySequence(Qt::CTRL | key));
        // A shortcut works only for an action that has been added to a widget. No menu holds
        // these, so the window itself does.
        addAction(action);
        return action;
    };
    ui_.left = managerAction(QStringLiteral("Left"), Qt::Key_Left);
    ui_.right = managerAction(QStringLiteral("Right"), Qt::Key_Right);
    ui_.up = managerAction(QStringLiteral("Up"), Qt::Key_Up);
    ui_.down = managerAction(QStringLiteral("Down"), Qt::Key_Down);

    // Created empty at this point to get its place between View and Help. The constructor passes
    // it to the tools later.
    ui_.explore = menuBar()->addMenu(QStringLiteral("Explore"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help"));
    ui_.englishHelp = AddAction(help, QStringLiteral("English Help"), Qt::Key_F1);
    ui_.russianHelp = AddAction(help, QStringLiteral("Russian Help"), QKeySequence(Qt::CTRL | Qt::Key_F1));
    ui_.polandHelp = AddAction(help, QStringLiteral("Poland Help"), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    ui_.about = AddAction(help, QStringLiteral("About"));
    // "English Help" has no help behind it.
    connect(ui_.russianHelp, &QAction::triggered, this,
            [this] { Guarded([this] { OpenHelpFile(RussianHelpFile, dialogs_, this, QDesktopServices::openUrl); }); });
    connect(ui_.polandHelp, &QAction::triggered, this,
            [this] { Guarded([this] { OpenHelpFile(PolandHelpFile, dialogs_, this, QDesktopServices::openUrl); }); });
    connect(ui_.about, &QAction::triggered, this, [this] { aboutBox_->exec(); });
}

void MainWindow::ShowListing() { documentControls_->ShowListing(); }

void MainWindow::DrawTaons() { ui_.picture->DrawTaons(); }

void MainWindow::DrawSpiral() { ui_.picture->DrawSpiral(); }

// The taon:: prefix is needed: inside the class the plain name finds this member first, which
// takes no arguments, and the free function stays hidden.
void MainWindow::RedrawImage() { taon::RedrawImage(state_.session.SpiralMode, *ui_.picture); }

void MainWindow::ShowTimeCount() { document_.Note(DocumentChange::Time); }

// Sets only the look and the availability of commands; the run itself and Idle are the caller's
// business. A disabled action ignores its shortcut as well, so F5 does nothing during a run.
void MainWindow::ShowRunLook(bool running)
{
    ui_.bottomPanel->ShowRunLook(running);
    // The images cannot change under a run.
    ui_.images->setEnabled(!running);
    ui_.taons->setEnabled(!running);
    ui_.spiral->setEnabled(!running);
}

// One handler for both directions: Idle decides whether this click starts or stops. Each branch
// sets the look and Idle before it calls run_, so whatever run_ triggers from within the call
// already finds the new state.
void MainWindow::StartOrStopRun()
{
    // Lives until the method returns, so the note and the record below both fall inside one group.
    const TaonDocument::ChangeGroup group(document_);
    document_.Note(DocumentChange::Run);
    if (state_.session.Idle) {
        ShowRunLook(true);
        state_.session.Idle = false;
        // Kept for the stop, which works out the run's length from it. It must be read before the
        // run starts counting.
        runStartCount_ = state_.session.TimeCount;
        run_.Start();
    } else {
        ShowRunLook(false);
        state_.session.Idle = true;
        run_.Stop();
        // The count wraps as the run's 32-bit register does.
        const auto steps = static_cast<std::uint32_t>(state_.session.TimeCount) - static_cast<std::uint32_t>(runStartCount_);
        // Unsigned subtraction gives the right length across the wrap. A run from 2147483645 to a
        // count that reads -2147483646 as a signed number is 0x80000002 - 0x7FFFFFFD = 5 steps.
        document_.Record(QStringLiteral("Run of %1 steps").arg(steps));
    }
}

void MainWindow::ShowSpiral()
{
    // Asked before anything is changed, so a refusal leaves the taons, the mode and the buttons as
    // they were.
    if (!documents_->OfferToSaveCommentary())
        return;
    const TaonDocument::ChangeGroup group(document_);
    state_.session.SpiralMode = true;
    // Fills state_.points, the same points the editor was given, with the figure of the session's
    // FigureKind. DrawSpiral must come after it.
    BuildSpiral(state_.points, state_.session.FigureKind);
    document_.Note(DocumentChange::ImageKind);
    document_.Record(QStringLiteral("Spiral"));
    Panel().go->setEnabled(false);
    Panel().nullVelocities->setEnabled(false);
    DrawSpiral();
}

// Affects only the time shown while a run reports its progress; ShowRunProgress looks at the flag
// at each report.
void MainWindow::SwitchRunningTime() { showTime_ = !showTime_; }

// The shortcut takes Enter for the whole window, so a focused button would not get the key by
// itself; it is clicked from here. Otherwise Enter starts a run but does not stop one, unless the
// focus is on Go.
void MainWindow::EnterPressed()
{
    QWidget* focused = QApplication::focusWidget();
    if (qobject_cast<QPushButton*>(focused) || qobject_cast<QToolButton*>(focused)) {
        // The cast holds because QPushButton and QToolButton both derive from QAbstractButton.
        static_cast<QAbstractButton*>(focused)->click();
        return;
    }
    if (!state_.session.Idle || !Panel().go->isEnabled())
        return;
    // The run starts with the dt the field shows, or not at all.
    if (focused == Panel().editDt && !errors_.Guard([this] { documentControls_->TakeDtFromField(); }))
        return;
    Panel().go->click();
}

void MainWindow::CalculateCmFromListing()
{
    Guarded([this] { ui_.probe->CalculateFromListing(*listingModel_, document_.Settings().listed, separator_); });
}

int MainWindow::PictureHeight() const { return PictureAreaHeight(centralWidget()->height()); }

// Three widths are in play: the picture's centre comes from the outer window size, the widget's
// geometry from the client area, and the picture size from the window's own width. RedrawWindow
// sets the centre by the same formula, so a change to one must be made in the other, or the
// picture jumps between the two.
void MainWindow::PlaceControls()
{
    const QSize client = centralWidget()->size();
    const int pictureHeight = PictureHeight();
    SetPictureCentre(state_.view, OuterSize(*this).width(), pictureHeight);
    // The height left above the bottom panel is limited to 0 for the geometry only; the centre,
    // the picture size and the panel's position get the number as computed.
    ui_.picture->setGeometry(0, 0, client.width(), std::max(pictureHeight, 0));
    ui_.picture->SetPictureSize(QSize(width(), pictureHeight));
    ui_.bottomPanel->Place(pictureHeight, client.width());
}

void MainWindow::PlaceAndRedraw()
{
    PlaceControls();
    RedrawImage();
}

// Unlike PlaceAndRedraw it moves no controls. It sets the centre before drawing, and in spiral
// mode it ends there, leaving the listing and the file name untouched.
void MainWindow::RedrawWindow()
{
    SetPictureCentre(state_.view, OuterSize(*this).width(), PictureHeight());
    if (state_.session.SpiralMode) {
        DrawSpiral();
        return;
    }
    state_.session.FileName = state_.session.StartName;
    DrawTaons();
    ShowListing();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Both handlers run, and a fault they share is one box. The resize that comes with the first
    // show comes before the window is on the screen: the show reports its fault.
    errors_.GuardAndKeep([this] { PlaceAndRedraw(); });
    errors_.GuardAndKeep([this] { RedrawWindow(); });
    if (isVisible())
        errors_.ReportKept();
}

// A zero timer fires only when control is back in the event loop, after this event has been
// handled. Faults that resizeEvent kept while the window was not yet visible come out here too.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A fault of the start-up shows over the window, once the window is there.
    QTimer::singleShot(0, this, [this] { errors_.ReportKept(); });
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    // True only on leaving the minimized state, whether to normal or maximized. Going from normal
    // to maximized does not count; the resize that comes with it redraws.
    if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
        Guarded([this] { RedrawWindow(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A commentary the user chose to save but that could not be saved keeps the window open.
    if (!documents_->OfferToSaveCommentary()) {
        // The run has not been touched yet, so a refused close leaves it going.
        event->ignore();
        return;
    }
    // Closing during a run ends the run and, with the window, the program.
    run_.Stop();
    // Set by hand, as this way out does not go through StartOrStopRun; no run is recorded in the
    // document either.
    state_.session.Idle = true;
    event->accept();
}

// Sees the events of the child widgets before they do. Ctrl+Left in the dt field still moves the
// cursor by a word, while Ctrl+Up there, or Ctrl+Left in the table, goes to the window's shortcut.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride && IsManagerShortcut(static_cast<QKeyEvent*>(event)) &&
        !IsWordMoveInText(watched, static_cast<QKeyEvent*>(event)))
        return true; // left unaccepted, so the shortcut wins over the edit's own use of the key
    if (watched == Panel().editDt && IsExit(event))
        Guarded([this] { documentControls_->TakeDtFromField(); });
    else if (watched == Panel().comment && IsExit(event))
        OfferToSaveComment();
    else if (watched == Panel().timeLabel && event->type() == QEvent::MouseButtonDblClick)
        SwitchRunningTime();
    // Leaving a field or double-clicking the time label is only observed. The event still goes on
    // to its widget, which needs the focus change to update its own look.
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::StopCmChecked() const { return ui_.probe->StopResetChecked(); }

// Called for each report of the run. The probe figures are brought up to date every time, while
// the picture and the table wait for refreshScreen. The picture is painted from the projection
// passed in, not from state_.
void MainWindow::ShowRunProgress(const ProjectedSlots& projected, const TaonState& listed, bool refreshScreen)
{
    ui_.probe->ShowFigures(state_.probe, separator_);
    if (showTime_)
        ShowTimeCount();
    // With the list switched off no values are copied, and the table keeps those it last took.
    if (Panel().showList->isChecked())
        listingModel_->TakeSnapshot(listed, document_.Settings().listed, separator_);
    if (refreshScreen) {
        ui_.picture->PaintTaons(projected);
        // Does nothing if no snapshot was taken since the last call. A snapshot from an earlier
        // report that did not refresh the screen is still pending and is announced now.
        listingModel_->NotifyChanged();
    }
}

} // namespace taon
