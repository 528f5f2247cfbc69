#pragma once

#include <string>

#include <QString>

#include "documents/taon_file.h"
#include "model/picture_points.h"
#include "model/session_state.h"
#include "model/taon_state.h"
#include "ui/taon_document.h"

class QWidget;

namespace taon {

class ErrorReport;
class TaonEditor;
class UserDialogs;

// What the file commands need from the main window besides the document, whose views show the
// file name, the time and dt and enable Go and "0" for another configuration.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // The parent of the file dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;
    virtual void DrawTaons() = 0;
    virtual void ShowListing() = 0;
    // The "0" button shows that the velocities were nulled.
    virtual void ShowVelocitiesNulled() = 0;
    // The commentary memo's text; showing a text that differs from it counts as a change.
    virtual QString CommentText() const = 0;
    virtual void ShowCommentary(const QString& text) = 0;
};

// The main window's document commands: open, save, the remembered file, the velocity reset, New
// with the taon editor, and the commentary. Each command reports its own failure through the
// window's error report; the failure ends it at the failing step and what it did before stays done.
class DocumentCommands {
public:
    DocumentCommands(TaonDocument& document, UserDialogs& dialogs, ErrorReport& errors, DocumentWindow& window,
                     std::string startFilePath);

    void Open();
    // Open without the dialog (the command line, a dropped file, a recent file, an example): the
    // named file becomes the current and the remembered one.
    void OpenFile(const std::string& name);
    void Save();
    void SaveAs();
    // Taons: brings back the file the start file names, or the easy square.
    void ShowTaons();
    // The "0" button: nulls every velocity, then offers to save the result.
    void NullVelocities();
    // New: the editor, modally; when it closes with OK its configuration becomes current.
    // Open, Taons and New first offer to save a changed commentary.
    void New(TaonEditor& editor);

    // Loads the commentary file into the memo when it can be opened; else the memo keeps its text.
    void LoadCommentary(const std::string& name);
    // The memo's text changed.
    void CommentChange();
    // The memo was left for another control: after a change, offers to save its text as the
    // commentary of FileName.
    void CommentExit();
    // The same offer before a command that puts another document in place (Open, New, Taons, the
    // spiral) and before the window closes, so that typed text is never lost without a question.
    // False when the user chose to save and the save failed: the command should not go on.
    bool OfferToSaveCommentary();
    bool CommentChanged() const { return commentChanged_; }

    // The editor's saves. Its OK: the ensemble under the name, which becomes the current and the
    // remembered one (New shows it). Its Save As: a copy under the name; the current file stays.
    void SaveForEditor(const std::string& name);
    void SaveCopy(const std::string& name);

private:
    enum class CommentarySave { NotAsked, Declined, Saved, Failed };
    CommentarySave AskAndSaveCommentary();
    // Open once the commentary is taken care of.
    void LoadFile(const std::string& name);
    void SaveUnderChosenName(const std::string& name);
    // Writes the file; the name becomes the current one, shown when asked, and the remembered one.
    enum class ShowName { Now, Later };
    void SaveUnderName(const std::string& name, ShowName show);
    // The file name field shows FileName.
    void ShowFileName();
    // Another configuration is current: Go and "0" can act on it.
    void NoteConfiguration();

    TaonDocument& document_;
    TaonState& state_;
    PicturePoints& points_;
    SessionState& session_;
    TaonFileRecord& record_;
    UserDialogs& dialogs_;
    ErrorReport& errors_;
    DocumentWindow& window_;
    const std::string startFilePath_;
    bool commentChanged_ = false;
};

} // namespace taon
