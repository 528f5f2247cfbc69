#pragma once

#include <array>
#include <string>

#include <QDialog>

#include "documents/taon_file.h"
#include "model/picture_points.h"
#include "model/session_state.h"
#include "model/taon_state.h"
#include "ui/error_report.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace taon {

class DocumentCommands;
class UserDialogs;

// The taon editor: edits the ensemble in place, one slot at a time, plus the global parameters.
// It keeps no copy of the ensemble, so Cancel undoes nothing that was submitted. Created once and
// kept, so its table mode, current row and field texts carry over from one opening to the next.
// Closes with Accepted after OK, whatever OK's save did.
class TaonEditor final : public QDialog {
    Q_OBJECT

public:
    // Saves through the document commands.
    TaonEditor(TaonState& state, PicturePoints& points, SessionState& session, DocumentCommands& documents,
               UserDialogs& dialogs, char decimalSeparator, QWidget* parent = nullptr);

    // The table of all slots: positions, or velocities when EditorVelocities is set.
    void ShowEditorTable();
    // The fields of the slot in the table's current row.
    void ShowCurrentTaon();

signals:
    // Submit or Save As changed the ensemble (what changed, as an undo step names it).
    void StateChanged(const QString& what);

protected:
    // The fields are filled when the dialog opens, not on every paint, so typing survives a
    // covering window.
    void showEvent(QShowEvent* event) override;

private:
    struct SlotField {
        QLineEdit* edit;
        ExtendedSlots TaonState::*value;
    };
    enum class AnnihilationSwitch { OnOrOff, OnOnly };

    void BuildLayout();
    void FillFromState();
    void ShowGlobalFields();
    int CurrentSlot() const;
    Extended FieldValue(const QLineEdit& edit) const;
    QString NumberText(Extended value) const;
    void StoreGlobalFields(AnnihilationSwitch annihilation);

    void ShowChosenTaon();
    void SwitchPositionsAndVelocities();
    void StoreCurrentTaon();
    void SaveAndClose();
    void SaveCopy();

    TaonState& state_;
    PicturePoints& points_;
    SessionState& session_;
    DocumentCommands& documents_;
    UserDialogs& dialogs_;
    ErrorReport errors_;
    const char decimalSeparator_;
    bool EditorVelocities = false;

    QLabel* NumberOfTaon = nullptr;
    QLineEdit* EditA = nullptr;
    QLineEdit* EditB = nullptr;
    QLineEdit* EditX = nullptr;
    QLineEdit* EditY = nullptr;
    QLineEdit* EditZ = nullptr;
    QLineEdit* EditV = nullptr;
    QLineEdit* EditU = nullptr;
    QLineEdit* EditW = nullptr;
    QCheckBox* PresentBox = nullptr;
    QLineEdit* EditDT = nullptr;
    QLineEdit* EditAnn = nullptr;
    QCheckBox* YesAnn = nullptr;
    QLineEdit* EditFileName = nullptr;
    QTableWidget* SlotTable = nullptr;
    QPushButton* Submit = nullptr;
    QPushButton* Saveas = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    std::array<SlotField, 8> slotFields_{};
};

} // namespace taon
