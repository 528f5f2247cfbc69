#pragma once

#include <QFlags>
#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>

#include "explore/step_settings.h"
#include "explore/whole_state.h"
#include "ui/state_change_command.h"
#include "ui/simulator_state.h"

namespace taon {

// What a change of the document touched, for the views that show it.
enum class DocumentChange : unsigned {
    Ensemble = 1u << 0,      // the taons changed outside a run
    Steps = 1u << 1,         // a run committed steps
    StepOptions = 1u << 2,   // law, Cool, Blockade
    Listed = 1u << 3,        // what the listing shows
    Dt = 1u << 4,            // dt was set other than through its field
    FileCaption = 1u << 5,   // what the file name field shows
    Time = 1u << 6,          // the step count
    Configuration = 1u << 7, // another configuration became current (Open, New, Taons)
    RememberedFile = 1u << 8, // the start file may name another file
    ImageKind = 1u << 9,     // the picture switched between the spiral and the taons
    WholeState = 1u << 10,   // an undo, a redo or a browse put another whole state in place
    Run = 1u << 11,          // a run started or stopped
    Selection = 1u << 12,    // another taon, or none, is selected
};
Q_DECLARE_FLAGS(DocumentChanges, DocumentChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentChanges)

// What the window works on: the simulator's state and the settings its steps depend on, with the
// undo stack of the commands that change them outside a run. Whoever changes it tells it what
// changed; it tells the views with one signal, once per command or batch of steps however many
// fields that touched (a ChangeGroup gathers them).
class TaonDocument : public QObject {
    Q_OBJECT
public:
    explicit TaonDocument(QObject* parent = nullptr);

    SimulatorState& State() { return state_; }
    const SimulatorState& State() const { return state_; }
    const StepSettings& Settings() const { return settings_; }
    // What the file name field shows: mostly the file's name, at times a caption of its own.
    const QString& FileCaption() const { return fileCaption_; }

    void SetStepOptions(const StepOptions& options);
    void SetListed(ListedValues listed);
    void SetSettings(const StepSettings& settings);
    void SetFileCaption(const QString& caption);
    // The field took a typed dt (it shows it already): outside a run an undo step of its own.
    void TakeTypedDt(Extended dt, const QString& typed);

    // A change made to the state in place: told at once, or at the end of the outermost group.
    // A selected slot that no longer holds a taon, or another configuration, ends the selection.
    void Note(DocumentChanges what);

    // The taon picked in the picture or the listing, by slot; none when nothing is selected.
    std::optional<int> Selected() const { return selected_; }
    // Selects a slot that holds a taon, or nothing.
    void Select(std::optional<int> slot);

    QUndoStack& UndoStack() { return undo_; }
    // Nothing to undo or redo; the state as it is now is the first.
    void ResetUndo();
    // After a command, where it made its change: when the whole state differs from the one the
    // last step left, one undo step with this text. Whether there was one.
    bool Record(const QString& text, StateChangeCommand::Kind kind = StateChangeCommand::Kind::Command);
    // An undo step brings back a state; the views show all of it.
    void Restore(const taon::WholeState& state);

    // Gathers the changes made while it lives into one signal, sent when the outermost group ends
    // (also when a fault ends it: the views then show what was done before the fault).
    class ChangeGroup {
    public:
        explicit ChangeGroup(TaonDocument& document) : document_(document) { ++document_.groupDepth_; }
        ~ChangeGroup();
        ChangeGroup(const ChangeGroup&) = delete;
        ChangeGroup& operator=(const ChangeGroup&) = delete;

    private:
        TaonDocument& document_;
    };

signals:
    void Changed(taon::DocumentChanges what);

private:
    SimulatorState state_;
    StepSettings settings_;
    QUndoStack undo_;
    taon::WholeState settled_; // what the last undo step left
    QString fileCaption_;
    std::optional<int> selected_;
    int groupDepth_ = 0;
    DocumentChanges pending_;
};

} // namespace taon
