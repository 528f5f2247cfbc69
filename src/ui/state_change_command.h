#pragma once

#include <QUndoCommand>

#include "explore/whole_state.h"

namespace taon {

class TaonDocument;

// One undo step: a command that changed the document's whole state outside a run, from the state
// before it to the state after it. Pushed once the change is made, so its first redo does nothing.
// The steps of one browse through the run history merge into one.
class StateChangeCommand final : public QUndoCommand {
public:
    enum class Kind { Command, Browse };

    StateChangeCommand(TaonDocument& document, WholeState before, WholeState after, const QString& text,
                       Kind kind);

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    TaonDocument& document_;
    WholeState before_, after_;
    Kind kind_;
    bool made_ = true;
};

} // namespace taon
