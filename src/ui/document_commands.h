#pragma once

#include <string>

#include "model/taon_state.h"

class QPlainTextEdit;
class QWidget;
class TEditDlg;
class UserDialogs;

// What the file commands need from the main window.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    // The parent of the file dialogs and message boxes.
    virtual QWidget* DialogParent() = 0;
    // The file name field shows FileName.
    virtual void ShowFileName() = 0;
    virtual void EnableGoAndNull() = 0;
    // The time label shows TimeCount.
    virtual void ShowTimeCount() = 0;
    // The dt field shows Dt.
    virtual void ShowDt() = 0;
    virtual void DrawTaons() = 0;
    virtual void ShowListing() = 0;
    // The "0" button shows that the velocities were nulled.
    virtual void ShowVelocitiesNulled() = 0;
    // The commentary memo.
    virtual QPlainTextEdit& Comment() = 0;
};

// The main window's document commands: open, save, the remembered file, the velocity reset, New
// with the gravon editor, and the commentary. Each command reports its own failure, which ends it
// at the failing step; what it did before stays done.
class DocumentCommands {
public:
    DocumentCommands(TaonState& state, UserDialogs& dialogs, DocumentWindow& window, std::string startFilePath);

    void Open1Click();
    void Save1Click();
    void Saveas1Click();
    // Taons: brings back the file the start file names, or the easy square.
    void Daons1Click();
    // The "0" button: nulls every velocity, then offers to save the result.
    void Null00Click();
    // New: the editor, modally; when it closes with OK its configuration becomes current.
    void New1Click(TEditDlg& editor);

    // Loads the commentary file into the memo when it can be opened; else the memo keeps its text.
    void LoadCommentary(const std::string& name);
    // The memo's text changed.
    void CommentChange();
    // The memo lost the focus: after a change, offers to save the text as the commentary of FileName.
    void CommentExit();
    bool CommentChanged() const { return commentChanged_; }

private:
    void SaveUnderChosenName(const std::string& name);

    TaonState& state_;
    UserDialogs& dialogs_;
    DocumentWindow& window_;
    const std::string startFilePath_;
    bool commentChanged_ = false;
};

// Wires the memo to the commands: every change of its text, and its loss of the focus to another
// control of the window (not to another window or a popup).
void ConnectCommentMemo(QPlainTextEdit& memo, DocumentCommands& commands);
