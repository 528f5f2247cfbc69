/*
 * Undoes and redoes a change by handing the document one of two stored whole states, and folds
 * successive browse steps into one.
 */
#include "ui/state_change_command.h"

#include "ui/taon_document.h"

namespace taon {

namespace {
constexpr int BrowseId = 1;
} // namespace

StateChangeCommand::StateChangeCommand(TaonDocument& document, WholeState before, WholeState after,
                                       const QString& text, Kind kind)
    : QUndoCommand(text), document_(document), before_(std::move(before)), after_(std::move(after)), kind_(kind)
{
}

void StateChangeCommand::undo() { document_.Restore(before_); }

void StateChangeCommand::redo()
{
    // The push: the command has made its change already.
    if (made_) {
        made_ = false;
        return;
    }
    document_.Restore(after_);
}

int StateChangeCommand::id() const { return kind_ == Kind::Browse ? BrowseId : -1; }

bool StateChangeCommand::mergeWith(const QUndoCommand* other)
{
    // Qt offers a merge only when both ids are equal and not -1, so other is a browse step;
    // before_ stays, so one undo takes back the whole browse.
    const auto* browse = static_cast<const StateChangeCommand*>(other);
    after_ = browse->after_;
    setText(browse->text());
    return true;
}

} // namespace taon
