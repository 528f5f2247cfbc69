#include "ui/history_window.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <climits>

#include "ui/explore_tools.h"
#include "ui/screen_placement.h"

namespace taon {

namespace {

// While a run goes, the window follows it this often.
constexpr int FollowIntervalMs = 500;
// Play as fast as possible shows a step each frame of the display.
constexpr int PlayFrameMs = 16;
// A page step of the slider moves this fraction of the history.
constexpr int PagesPerHistory = 20;

QString MebiBytes(std::size_t bytes) { return QString::number(double(bytes) / (1 << 20), 'f', 1); }

int SliderValue(std::int64_t step) { return int(std::clamp<std::int64_t>(step, 0, INT_MAX)); }

} // namespace

HistoryWindow::HistoryWindow(ExploreTools& tools, QWidget* parent)
    : QWidget(parent, Qt::Tool), // above the main window, never hidden behind it
      tools_(tools),
      slider_(new QSlider(Qt::Horizontal, this)),
      first_(new QPushButton(QStringLiteral("First Step"), this)),
      back_(new QPushButton(QStringLiteral("Step Back"), this)),
      forward_(new QPushButton(QStringLiteral("Step Forward"), this)),
      play_(new QPushButton(QStringLiteral("Play"), this)),
      stepField_(new QLineEdit(this)),
      stepLabel_(new QLabel(this)),
      memoryLabel_(new QLabel(this)),
      follow_(new QTimer(this)),
      player_(new QTimer(this))
{
    setWindowTitle(QStringLiteral("History"));
    // Enter in the step field shows the step; the main window's shortcut would click Go.
    stepField_->installEventFilter(this);
    // Moved with the mouse, the slider shows the step where it is let go: recomputing a step
    // may take a moment, which a drag should not wait for at every pixel.
    slider_->setTracking(false);
    slider_->setMinimumWidth(360);
    stepField_->setMaximumWidth(110);
    stepField_->setToolTip(QStringLiteral("Type a step number and press Enter"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(first_);
    buttons->addWidget(back_);
    buttons->addWidget(forward_);
    buttons->addWidget(play_);
    buttons->addStretch();
    buttons->addWidget(new QLabel(QStringLiteral("Step:"), this));
    buttons->addWidget(stepField_);
    auto* layout = new QGridLayout(this);
    layout->addWidget(slider_, 0, 0);
    layout->addLayout(buttons, 1, 0);
    layout->addWidget(stepLabel_, 2, 0);
    layout->addWidget(memoryLabel_, 3, 0);

    connect(slider_, &QSlider::valueChanged, this, [this](int value) {
        if (!refreshing_)
            ShowStep(value);
    });
    connect(slider_, &QSlider::sliderMoved, this, [this](int value) { stepField_->setText(QString::number(value)); });
    connect(first_, &QPushButton::clicked, this, [this] { ShowStep(tools_.History().FirstStep()); });
    connect(back_, &QPushButton::clicked, this, [this] { ShowStep(tools_.History().CurrentStep() - Stride()); });
    connect(forward_, &QPushButton::clicked, this, [this] { ShowStep(tools_.History().CurrentStep() + Stride()); });
    for (QPushButton* button : {back_, forward_})
        button->setToolTip(QStringLiteral("One step; with Shift 10, with Ctrl 100, with both 1000"));
    connect(stepField_, &QLineEdit::returnPressed, this, &HistoryWindow::ShowTypedStep);
    play_->setCheckable(true);
    play_->setToolTip(QStringLiteral("Replays the history at the run speed of Explore > Run Speed"));
    connect(play_, &QPushButton::toggled, this, &HistoryWindow::OnPlayToggled);
    connect(player_, &QTimer::timeout, this, &HistoryWindow::PlayStep);
    follow_->setInterval(FollowIntervalMs);
    connect(follow_, &QTimer::timeout, this, &HistoryWindow::Refresh);
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == stepField_ && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HistoryWindow::Open()
{
    // Later it comes back where the user left it.
    if (!placed_) {
        placed_ = true;
        adjustSize();
        StandBesideOwner(*this);
    }
    Refresh();
    show();
    raise();
    activateWindow();
    follow_->start();
}

long long HistoryWindow::Stride()
{
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    long long stride = 1;
    if (modifiers & Qt::ShiftModifier)
        stride *= 10;
    if (modifiers & Qt::ControlModifier)
        stride *= 100;
    return stride;
}

void HistoryWindow::ShowStep(long long step)
{
    tools_.ShowPastStep(step);
    Refresh();
}

void HistoryWindow::OnPlayToggled(bool playing)
{
    if (!playing) {
        player_->stop();
        return;
    }
    const int speed = tools_.RunSpeed();
    player_->setInterval(speed > 0 ? std::max(1000 / speed, 1) : PlayFrameMs);
    if (tools_.History().CurrentStep() >= tools_.History().LastStep())
        ShowStep(tools_.History().FirstStep()); // from the start again
    player_->start();
}

void HistoryWindow::PlayStep()
{
    const RunHistory& history = tools_.History();
    if (tools_.Running() || history.CurrentStep() >= history.LastStep()) {
        play_->setChecked(false);
        return;
    }
    ShowStep(history.CurrentStep() + 1);
}

void HistoryWindow::ShowTypedStep()
{
    bool number = false;
    const long long step = stepField_->text().trimmed().toLongLong(&number);
    if (number)
        ShowStep(step);
    else
        Refresh();
}

void HistoryWindow::Refresh()
{
    if (!isVisible())
        follow_->stop();
    const RunHistory& history = tools_.History();
    const bool idle = !tools_.Running();
    const bool any = !history.Empty();
    // A handle the user holds stays where the pointer has it; the step shows when it is let go.
    if (!slider_->isSliderDown()) {
        refreshing_ = true;
        slider_->setRange(SliderValue(history.FirstStep()), SliderValue(history.LastStep()));
        slider_->setValue(SliderValue(history.CurrentStep()));
        slider_->setPageStep(std::max(1, (slider_->maximum() - slider_->minimum()) / PagesPerHistory));
        refreshing_ = false;
    }
    for (QWidget* control : std::initializer_list<QWidget*>{slider_, first_, back_, forward_, play_, stepField_})
        control->setEnabled(idle && any);
    if (!stepField_->hasFocus() && !slider_->isSliderDown()) // a drag shows where it is
        stepField_->setText(QString::number(history.CurrentStep()));
    stepLabel_->setText(any ? QStringLiteral("Step %1 of %2 to %3")
                                  .arg(history.CurrentStep())
                                  .arg(history.FirstStep())
                                  .arg(history.LastStep())
                            : QStringLiteral("No steps yet: the history begins with the next run."));
    memoryLabel_->setText(QStringLiteral("%1 keyframes, %2 MiB of %3 MiB")
                              .arg(history.KeyframeCount())
                              .arg(MebiBytes(history.MemoryUsed()))
                              .arg(MebiBytes(history.MemoryBudget())));
}

} // namespace taon
