#pragma once

#include <QFlags>
#include <QObject>
#include <QString>

#include "explore/step_settings.h"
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
};
Q_DECLARE_FLAGS(DocumentChanges, DocumentChange)
Q_DECLARE_OPERATORS_FOR_FLAGS(DocumentChanges)

// What the window works on: the simulator's state and the settings its steps depend on. Whoever
// changes it tells it what changed; it tells the views with one signal, once per command or batch
// of steps however many fields that touched (a ChangeGroup gathers them).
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
    // The field took a typed dt: it shows it already.
    void TakeTypedDt(Extended dt);

    // A change made to the state in place: told at once, or at the end of the outermost group.
    void Note(DocumentChanges what);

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
    QString fileCaption_;
    int groupDepth_ = 0;
    DocumentChanges pending_;
};

} // namespace taon
