/*
 * Turns presses, drags, releases and clicks on the picture into edits of the document and shifts
 * of the view. TakePress stores the state of the taon it hits, Drag works from that stored state,
 * and TakeRelease ends the gesture and records it. Selection and ensemble changes go through the
 * document, whose Changed signal leads back to ShowChanges, where the ring is updated and the
 * followed point recentred. While the spiral is shown, presses and clicks are left alone, the view
 * is not shifted and Redraw draws nothing.
 */
#include "ui/picture_touch.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <utility>

#include "picture/taon_picking.h"
#include "picture/view_framing.h"
#include "ui/document_controls.h"
#include "ui/error_report.h"
#include "ui/picture_widget.h"

namespace taon {

namespace {

QString VectorText(const std::array<Extended, 3>& v)
{
    return QStringLiteral("%1, %2, %3").arg(ShortNumber(v[0]), ShortNumber(v[1]), ShortNumber(v[2]));
}

} // namespace

PictureTouch::PictureTouch(TaonDocument& document, PictureWidget& picture, DocumentControls& controls,
                           ErrorReport& errors, QObject* parent)
    : QObject(parent), document_(document), picture_(picture), controls_(controls), errors_(errors),
      marks_(document.State().taons, picture.font()), arrows_(document.State().taons, picture.font())
{
    picture_.AddUnderlay(arrows_);
    picture_.AddUnderlay(marks_);
    picture_.ShowUnderlay(marks_, true); // it draws nothing while nothing is selected
    connect(&document_, &TaonDocument::Changed, this, &PictureTouch::ShowChanges);
}

void PictureTouch::AddCommands(QMenu& menu)
{
    menu.addSeparator();
    showVelocities_ = menu.addAction(QStringLiteral("Show Velocities"));
    showVelocities_->setCheckable(true);
    connect(showVelocities_, &QAction::toggled, this, &PictureTouch::SetVelocitiesShown);

    QMenu* follow = menu.addMenu(QStringLiteral("Follow"));
    auto* group = new QActionGroup(follow);
    // Keep these in the order of the Follow enum: SetFollow uses the enum's value as the index
    // into followActions_, so CentreOfMass must stay at index 2.
    const std::array<std::pair<QString, Follow>, 3> choices{{{QStringLiteral("Nothing"), Follow::Nothing},
                                                             {QStringLiteral("Selected Taon"), Follow::SelectedTaon},
                                                             {QStringLiteral("Centre of Mass"), Follow::CentreOfMass}}};
    for (std::size_t k = 0; k < choices.size(); ++k) {
        QAction* action = followActions_[k] = follow->addAction(choices[k].first);
        action->setCheckable(true);
        action->setActionGroup(group);
        connect(action, &QAction::triggered, this, [this, choice = choices[k].second] { SetFollow(choice); });
    }
    followActions_[0]->setChecked(true);

    connect(menu.addAction(QStringLiteral("Fit View")), &QAction::triggered, this, &PictureTouch::FitView);
}

bool PictureTouch::TakePress(MouseButton button, Qt::KeyboardModifiers modifiers, Pixel at)
{
    const bool move = modifiers & Qt::ControlModifier, aim = modifiers & Qt::ShiftModifier;
    const SimulatorState& s = State();
    // The two flags are equal when neither key is down or both are, so Ctrl+Shift is left to the
    // classic turn just as a plain press is.
    if (button != MouseButton::Left || move == aim || !s.session.Idle || s.session.SpiralMode)
        return false;
    const auto slot = TaonAtPixel(s.taons, s.points, s.view, at);
    if (!slot)
        return false;
    document_.Select(slot);
    gesture_ = move ? Gesture::Move : Gesture::Aim;
    // What is kept is the taon's own pixel, point and velocity, not the pointer's position. Each
    // later event computes its result afresh from these, so a long drag does not add up rounding
    // or earlier moves.
    pressedAt_ = Pixel{s.view.PixelX[*slot], s.view.PixelY[*slot]};
    pressedPoint_ = {s.points.X[*slot], s.points.Y[*slot], s.points.Z[*slot]};
    pressedVelocity_ = {s.taons.V[*slot], s.taons.U[*slot], s.taons.W[*slot]};
    return true;
}

void PictureTouch::Drag(Pixel at)
{
    if (gesture_ == Gesture::Move)
        MoveSelectedTo(at);
    else if (gesture_ == Gesture::Aim)
        ShowAim(at);
}

bool PictureTouch::TakeRelease(Pixel at)
{
    if (gesture_ == Gesture::None)
        return false;
    // The gesture is cleared before the work starts, so it is over whatever the calls below lead
    // to.
    const Gesture gesture = std::exchange(gesture_, Gesture::None);
    if (gesture == Gesture::Move)
        MoveSelectedTo(at);
    else
        AimSelectedAt(at);
    // The drag events of a move have only noted their changes; this one Record covers them
    // together, with a text such as "Move of taon 7". If nothing is selected any more, there is no
    // step to name.
    if (const auto slot = document_.Selected())
        document_.Record(QStringLiteral("%1 of taon %2").arg(gesture == Gesture::Move ? "Move" : "Aim").arg(*slot));
    return true;
}

void PictureTouch::MoveSelectedTo(Pixel at)
{
    SimulatorState& s = State();
    const auto slot = document_.Selected();
    // Starts from the point at the press, not from where the last drag event left the taon.
    // Without a position for this pixel the taon stays where it is.
    const auto position = PositionAtPixel(s.view, pressedPoint_, at);
    if (!slot || !position)
        return;
    for (int axis = 0; axis < Axes; ++axis)
        SetPosition(s.taons, s.points, axis, *slot, (*position)[axis]);
    document_.Note(DocumentChange::Ensemble);
    ShowEnsemble();
}

void PictureTouch::ShowEnsemble()
{
    // PictureViewCommands calls Drag and TakeRelease without a guard of its own, so errors from
    // the listing or the drawing have to be caught here.
    errors_.Guard([this] {
        controls_.ShowListing();
        picture_.DrawTaons();
    });
}

void PictureTouch::ShowAim(Pixel at)
{
    // During the drag the velocity is only shown as text beside the aim; the taon keeps its old
    // one until AimSelectedAt. With no velocity for this pixel the text is empty.
    const auto velocity = VelocityOfAim(State().view, pressedVelocity_, pressedAt_, at);
    marks_.SetAim(at, velocity ? QStringLiteral("velocity %1").arg(VectorText(*velocity)) : QString());
    Redraw();
}

void PictureTouch::AimSelectedAt(Pixel at)
{
    SimulatorState& s = State();
    // The aim is removed first, and ShowEnsemble below runs even when no velocity came out, so the
    // line also disappears from the picture after an aim without result.
    marks_.SetAim(std::nullopt);
    const auto slot = document_.Selected();
    const auto velocity = VelocityOfAim(s.view, pressedVelocity_, pressedAt_, at);
    if (slot && velocity) {
        for (int axis = 0; axis < Axes; ++axis)
            SetVelocity(s.taons, axis, *slot, (*velocity)[axis]);
        document_.Note(DocumentChange::Ensemble);
    }
    ShowEnsemble();
}

void PictureTouch::Click(Pixel at)
{
    const SimulatorState& s = State();
    if (s.session.SpiralMode)
        return;
    document_.Select(TaonAtPixel(s.taons, s.points, s.view, at));
}

void PictureTouch::SetVelocitiesShown(bool shown)
{
    // Changing the check mark emits toggled, which calls this method again; by then the mark
    // equals shown, so the comparison ends the recursion. The pointer is null until AddCommands
    // has run.
    if (showVelocities_ && showVelocities_->isChecked() != shown)
        showVelocities_->setChecked(shown);
    picture_.ShowUnderlay(arrows_, shown);
    Redraw();
}

void PictureTouch::SetFollow(Follow follow)
{
    follow_ = follow;
    // setChecked does not emit triggered, so this cannot call SetFollow again. The null test
    // allows a call before AddCommands has filled the array.
    if (followActions_[0])
        followActions_[static_cast<std::size_t>(follow)]->setChecked(true);
    if (ApplyFollow())
        Redraw();
}

void PictureTouch::FitView()
{
    SimulatorState& s = State();
    if (s.session.SpiralMode)
        return;
    const QSize size = picture_.Picture().size();
    // The Blockade box and the probe's strip lie over the top of the picture.
    const int coveredTop = picture_.childrenRect().bottom() + 1;
    // QRect's bottom is the last row inside it: children over rows 0 to 29 give 29 + 1 = 30
    // covered rows, and no children give 0. The namespace is needed because the plain name would
    // find this member instead.
    taon::FitView(s.taons, s.points, s.view, size.width(), size.height(), FitMargin(size.width(), size.height()),
                  coveredTop);
    // Following comes after the fit, since the fit sets a shift of its own. The result can be
    // ignored because the picture is redrawn either way.
    ApplyFollow();
    Redraw();
}

void PictureTouch::ShowChanges(DocumentChanges what)
{
    // A batch of steps draws its own picture; a new selection alone needs its ring drawn.
    bool redraw = false;
    if (what & DocumentChange::Selection) {
        marks_.Select(document_.Selected());
        redraw = !(what & DocumentChange::Steps);
    }
    // After a batch of steps, or any change of the taons, the followed point goes back to the middle.
    constexpr DocumentChanges moved = DocumentChange::Steps | DocumentChange::Ensemble | DocumentChange::WholeState |
                                      DocumentChange::Configuration | DocumentChange::Selection;
    // The ring's selection is already up to date here. For Steps together with Selection, redraw
    // is still false, and only an actual shift of the view asks for another drawing.
    if ((what & moved) && ApplyFollow())
        redraw = true;
    if (redraw)
        Redraw();
}

bool PictureTouch::ApplyFollow()
{
    if (follow_ == Follow::Nothing || State().session.SpiralMode)
        return false;
    const std::optional<int> slot = follow_ == Follow::SelectedTaon ? document_.Selected() : std::nullopt;
    // An empty slot passed to FollowedPoint means the centre of mass, so following a taon with
    // none selected must leave before that call, or the view would go to the centre instead.
    if (follow_ == Follow::SelectedTaon && !slot)
        return false;
    SimulatorState& s = State();
    const auto point = FollowedPoint(s.taons, s.points, slot);
    return point && FollowPoint(s.view, *point);
}

void PictureTouch::Redraw()
{
    if (!State().session.SpiralMode)
        errors_.Guard([this] { picture_.DrawTaons(); });
}

} // namespace taon
