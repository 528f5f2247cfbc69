/*
 * Holds the simulator's state with its settings, selection and undo stack, and tells the views of
 * changes through one signal. A setter changes a value and calls Note, which emits Changed or,
 * inside a ChangeGroup, adds to pending_. Record compares the state with settled_ to decide on an
 * undo step, and Restore brings a state back; both keep settled_ current.
 */
#include "ui/taon_document.h"

#include "ui/file_text.h"

namespace taon {

namespace {
// As many steps as a long afternoon of commands needs; the oldest go first.
constexpr int UndoLimit = 100;
} // namespace

TaonDocument::TaonDocument(QObject* parent) : QObject(parent) { undo_.setUndoLimit(UndoLimit); }

void TaonDocument::SetStepOptions(const StepOptions& options)
{
    const StepSettings changed{options, settings_.listed};
    if (changed == settings_)
        return;
    settings_.options = options;
    Note(DocumentChange::StepOptions);
}

void TaonDocument::SetListed(ListedValues listed)
{
    if (listed == settings_.listed)
        return;
    settings_.listed = listed;
    Note(DocumentChange::Listed);
}

void TaonDocument::SetSettings(const StepSettings& settings)
{
    ChangeGroup group(*this);
    SetStepOptions(settings.options);
    SetListed(settings.listed);
}

void TaonDocument::SetFileCaption(const QString& caption)
{
    fileCaption_ = caption;
    Note(DocumentChange::FileCaption);
}

void TaonDocument::TakeTypedDt(Extended dt, const QString& typed)
{
    if (dt == state_.taons.Dt)
        return;
    state_.taons.Dt = dt;
    // During a run the new dt belongs to the run's undo step.
    if (state_.session.Idle)
        Record(QStringLiteral("dt = %1").arg(typed));
}

void TaonDocument::ResetUndo()
{
    undo_.clear();
    settled_ = taon::WholeState(state_.taons, state_.points, state_.session);
}

bool TaonDocument::Record(const QString& text, StateChangeCommand::Kind kind)
{
    taon::WholeState now(state_.taons, state_.points, state_.session);
    if (now == settled_)
        return false;
    // The command copies settled_ as its before state, so settled_ moves on only after the push.
    undo_.push(new StateChangeCommand(*this, settled_, now, text, kind));
    settled_ = std::move(now);
    return true;
}

void TaonDocument::Restore(const taon::WholeState& state)
{
    // The group joins the caption's change and the state's into one signal.
    const ChangeGroup group(*this);
    state.RestoreInto(state_.taons, state_.points, state_.session);
    settled_ = state;
    SetFileCaption(TextFromFile(state_.session.FileName));
    Note(DocumentChange::WholeState | DocumentChange::Dt | DocumentChange::Time);
}

void TaonDocument::Select(std::optional<int> slot)
{
    // Slots count from 1 to MaxTaons; the range tests come first because they guard the index into
    // Present.
    if (slot && (*slot < 1 || *slot > MaxTaons || !state_.taons.Present[*slot]))
        slot.reset();
    if (slot == selected_)
        return;
    selected_ = slot;
    Note(DocumentChange::Selection);
}

void TaonDocument::Note(DocumentChanges what)
{
    // The selection also ends when its slot was emptied in place, so such a change must be
    // followed by Note.
    const bool taken = selected_ && ((what & DocumentChange::Configuration) || !state_.taons.Present[*selected_]);
    if (taken) {
        selected_.reset();
        what |= DocumentChange::Selection;
    }
    if (groupDepth_ > 0) {
        pending_ |= what;
        return;
    }
    emit Changed(what);
}

TaonDocument::ChangeGroup::~ChangeGroup()
{
    if (--document_.groupDepth_ > 0 || !document_.pending_)
        return;
    const DocumentChanges what = document_.pending_;
    // Cleared before the signal, so that changes a receiver gathers meanwhile are not wiped
    // afterwards.
    document_.pending_ = {};
    emit document_.Changed(what);
}

} // namespace taon
