#pragma once

#include <filesystem>
#include <string>

#include <QString>

#include "documents/taon_file.h"
#include "model/picture_points.h"
#include "model/session_state.h"
#include "model/taon_state.h"
#include "ui/taon_document.h"

class QWidget;

namespace taon {

class BottomPanel;
class DocumentControls;
class ErrorReport;
class ImagePainter;
class TaonEditor;
class UserDialogs;

// Where the document commands show their work, each part at its step of the command, before the
// command's one change of the document reaches the other views: a drawing may fail partway through
// a command, and what it showed before stays shown.
struct DocumentViews {
    QWidget* dialogParent = nullptr; // the parent of the file dialogs and message boxes
    ImagePainter& picture;
    DocumentControls& controls; // the listing
    BottomPanel& panel;         // its "0" button and its commentary memo
};

// The main window's document commands: open, save, the remembered file, the velocity reset, New
// with the taon editor, and the commentary. Each command reports its own failure through the
// window's error report; the failure ends it at the failing step and what it did before stays done.
class DocumentCommands {
public:
    DocumentCommands(TaonDocument& document, UserDialogs& dialogs, ErrorReport& errors, DocumentViews views,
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
    // Shows a loaded commentary; that is no change of the memo's text (no save prompt follows).
    void ShowCommentary(const QString& text);
    // The memo's text changed: by the user, unless it was ShowCommentary.
    void NoteMemoChange();
    // The memo was left for another control: after a change, offers to save its text as the
    // commentary of FileName.
    void OfferToSaveOnLeavingMemo();
    // The same offer before a command that puts another document in place (Open, New, Taons, the
    // spiral) and before the window closes, so that typed text is never lost without a question.
    // False when the user chose to save and the save failed: the command should not go on.
    bool OfferToSaveCommentary();
    bool CommentChanged() const { return commentChanged_; }

    // The installed examples, shared by every user: an example opened from there is a document of
    // its own, whose Save asks for a name, and nothing is ever written into that folder.
    void SetExamplesFolder(std::filesystem::path folder) { examplesFolder_ = std::move(folder); }
    bool IsExampleFile(const std::string& name) const;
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
    // Writes the taons under the name, which must not be an example's.
    void WriteOwnFile(const std::string& name);
    // Save As for an example: whether the user chose a name and the taons were saved under it.
    bool SaveExampleUnderOwnName();
    // Writes the file; the name becomes the current one, shown when asked, and the remembered one.
    enum class ShowName { Now, Later };
    void SaveUnderName(const std::string& name, ShowName show);
    // The file name field shows FileName.
    void ShowFileName();
    // Another configuration is current: Go and "0" can act on it.
    void NoteConfiguration();
    QString CommentText() const;

    TaonDocument& document_;
    TaonState& state_;
    PicturePoints& points_;
    SessionState& session_;
    TaonFileRecord& record_;
    UserDialogs& dialogs_;
    ErrorReport& errors_;
    DocumentViews views_;
    const std::string startFilePath_;
    std::filesystem::path examplesFolder_;
    bool commentChanged_ = false;
    bool showingCommentary_ = false;
};

} // namespace taon
