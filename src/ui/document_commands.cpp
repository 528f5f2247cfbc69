/*
 * Carries out the window's document commands on the state shared with the other views. Commands
 * that put another document in place first settle a changed commentary, then work inside the error
 * report's Guard. A thrown error skips the remaining steps there but undoes nothing, so the order
 * of the steps decides what is left after a failure. The class holds references into the
 * document's state, so the document must outlive it. Two flags tell text typed into the memo from
 * text that loading put there.
 */
#include "ui/document_commands.h"

#include <QDialog>
#include <QPlainTextEdit>

#include "documents/commentary.h"
#include "documents/save_steps.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "figures/spiral.h"
#include "model/errors.h"
#include "picture/image_painter.h"
#include "ui/bottom_panel.h"
#include "ui/document_controls.h"
#include "ui/error_report.h"
#include "ui/file_text.h"
#include "ui/memo_text.h"
#include "ui/taon_editor.h"
#include "ui/save_file_choice.h"
#include "ui/user_dialogs.h"

namespace taon {

DocumentCommands::DocumentCommands(TaonDocument& document, UserDialogs& dialogs, ErrorReport& errors,
                                   DocumentViews views, std::string startFilePath)
    : document_(document), state_(document.State().taons), points_(document.State().points),
      session_(document.State().session), record_(document.State().record), dialogs_(dialogs), errors_(errors),
      views_(views), startFilePath_(std::move(startFilePath))
{
}

void DocumentCommands::ShowFileName() { document_.SetFileCaption(TextFromFile(session_.FileName)); }

void DocumentCommands::NoteConfiguration() { document_.Note(DocumentChange::Configuration); }

QString DocumentCommands::CommentText() const { return MemoText(*views_.panel.Widgets().comment); }

// The file is read before anything changes: a file that cannot be read leaves the current one in
// force, so that Save never writes over the file that failed. And the ensemble is loaded before the
// start file is written, so that the name in force always belongs to the ensemble shown.
void DocumentCommands::Open()
{
    if (!OfferToSaveCommentary())
        return;
    const QString chosen = dialogs_.ChooseOpenFile(views_.dialogParent);
    if (!chosen.isEmpty())
        LoadFile(FileNameBytes(chosen));
}

void DocumentCommands::OpenFile(const std::string& name)
{
    if (OfferToSaveCommentary())
        LoadFile(name);
}

void DocumentCommands::LoadFile(const std::string& name)
{
    errors_.Guard([&] {
        ReadTaonFile(name, record_);
        // Save and SaveAs return at once while SpiralMode is set, so clearing it is what makes the
        // loaded file savable.
        session_.SpiralMode = false;
        NoteConfiguration();
        session_.FileName = name;
        ShowFileName();
        LoadSnapshot(record_, state_, points_);
        // The count is reset before the change is noted, because the time label takes its text
        // from the state.
        session_.TimeCount = 0;
        document_.Note(DocumentChange::Time);
        views_.picture.DrawTaons();
        views_.controls.ShowListing();
        document_.Note(DocumentChange::Dt);
        // The commentary's name is derived from FileName, so this has to follow the assignment
        // above.
        LoadCommentary(CommentName(session_.FileName));
        RememberFileName(session_, startFilePath_);
    });
}

void DocumentCommands::Save()
{
    if (session_.SpiralMode)
        return;
    errors_.Guard([this] {
        // An example goes through the save dialog instead; cancelling it writes nothing and is not
        // reported as an error.
        if (IsExampleFile(session_.FileName))
            SaveExampleUnderOwnName();
        else
            SaveStateToTaonFile(state_, record_, session_.FileName);
    });
}

bool DocumentCommands::IsExampleFile(const std::string& name) const
{
    if (examplesFolder_.empty())
        return false;
    std::error_code error;
    // Both paths are resolved before comparing, so links and ".." do not matter, and
    // weakly_canonical also takes a file that does not exist yet, as a name about to be saved may
    // not. Only files directly in the folder count: with the folder /ex, /ex/../ex/a.tao is an
    // example and /ex/sub/a.tao is not.
    const std::filesystem::path folder = std::filesystem::weakly_canonical(examplesFolder_, error);
    if (error)
        return false;
    const std::filesystem::path file = std::filesystem::weakly_canonical(std::filesystem::path(name), error);
    return !error && file.parent_path() == folder;
}

// False means that the user cancelled. A chosen name inside the examples folder is no false
// result: WriteOwnFile throws, and the Guard around the caller reports it.
bool DocumentCommands::SaveExampleUnderOwnName()
{
    const QString chosen = ChooseFileToSave(dialogs_, views_.dialogParent);
    if (chosen.isEmpty())
        return false;
    SaveUnderChosenName(FileNameBytes(chosen));
    return true;
}

void DocumentCommands::SaveAs()
{
    if (session_.SpiralMode)
        return;
    errors_.Guard([this] {
        const QString chosen = ChooseFileToSave(dialogs_, views_.dialogParent);
        if (!chosen.isEmpty())
            SaveUnderChosenName(FileNameBytes(chosen));
    });
}

// Once written, the chosen name becomes the current and the remembered one; a failed write leaves
// the previous name in force. The commentary stays where it is.
void DocumentCommands::SaveUnderChosenName(const std::string& name) { SaveUnderName(name, ShowName::Now); }

void DocumentCommands::SaveUnderName(const std::string& name, ShowName show)
{
    WriteOwnFile(name);
    session_.FileName = name;
    if (show == ShowName::Now)
        ShowFileName();
    RememberFileName(session_, startFilePath_);
}

// The caption waits until New shows it after the editor has closed. There is no Guard here or in
// SaveCopy, so an error passes on to the caller.
void DocumentCommands::SaveForEditor(const std::string& name) { SaveUnderName(name, ShowName::Later); }

void DocumentCommands::SaveCopy(const std::string& name) { WriteOwnFile(name); }

void DocumentCommands::WriteOwnFile(const std::string& name)
{
    // Save's own test looks only at the current name. The save dialog and the editor can still
    // deliver a name in the examples folder, and all of those writes pass through here.
    if (IsExampleFile(name))
        throw FileError("The examples are shared and not changed: choose a folder of your own for '" + name + "'.");
    SaveStateToTaonFile(state_, record_, name);
}

// The start file decides between three cases: without one the user is told and the ensemble stays
// as it is, an empty name in it builds the easy square, and any other name is read as a taon file.
void DocumentCommands::ShowTaons()
{
    if (!OfferToSaveCommentary())
        return;
    errors_.Guard([this] {
        session_.SpiralMode = false;
        NoteConfiguration();
        const std::optional<std::string> remembered = ReadStartFile(startFilePath_);
        if (!remembered) {
            dialogs_.Inform(views_.dialogParent, QStringLiteral("The start File not found."));
            return;
        }
        session_.StartName = *remembered;
        if (session_.StartName.empty()) {
            BuildEasySquare(state_, points_);
            session_.FileName = "This is a stabil structur of taons";
            views_.controls.ShowListing();
            ShowFileName();
            views_.picture.DrawTaons();
            return;
        }
        session_.FileName = session_.StartName;
        ShowFileName();
        if (!TryReadTaonFile(session_.FileName, record_)) {
            BuildEasySquare(state_, points_);
            return;
        }
        LoadSnapshot(record_, state_, points_);
        views_.picture.DrawTaons();
        views_.controls.ShowListing();
    });
}

void DocumentCommands::NullVelocities()
{
    // Refused while a run goes, so that its velocities are not cleared between steps.
    if (session_.SpiralMode || !session_.Idle)
        return;
    errors_.Guard([this] {
        // Slots count from 1 up to and including Count, axes from 0.
        for (int slot = 1; slot <= state_.Count; ++slot)
            for (int axis = 0; axis < Axes; ++axis)
                SetVelocity(state_, axis, slot, 0);
        views_.panel.ShowVelocitiesNulled();
        views_.controls.ShowListing();
        // The velocities are already null at this point; cancelling the dialog leaves the file
        // unwritten but does not bring them back.
        const QString chosen = ChooseFileToSave(dialogs_, views_.dialogParent);
        if (!chosen.isEmpty())
            SaveUnderChosenName(FileNameBytes(chosen));
    });
}

void DocumentCommands::New(TaonEditor& editor)
{
    if (!OfferToSaveCommentary())
        return;
    if (editor.exec() != QDialog::Accepted)
        return;
    errors_.Guard([this] {
        session_.SpiralMode = false;
        NoteConfiguration();
        // The editor's OK stores the new name through SaveForEditor, which leaves the caption
        // alone, so the field first shows the name here.
        ShowFileName();
        session_.TimeCount = 0;
        document_.Note(DocumentChange::Time);
        views_.picture.DrawTaons();
        views_.controls.ShowListing();
        document_.Note(DocumentChange::Dt);
    });
}

void DocumentCommands::LoadCommentary(const std::string& name)
{
    const std::optional<std::string> text = TryReadCommentary(name);
    if (!text)
        return;
    ShowCommentary(TextFromFile(*text));
}

void DocumentCommands::ShowCommentary(const QString& text)
{
    // Equal text is left alone because setPlainText would clear the memo's undo history and move
    // its cursor.
    if (CommentText() == text)
        return;
    // The memo reports its change while setPlainText is still running, so the flag has to be up
    // around exactly this call. Without it NoteMemoChange would take loaded text for typed text
    // and a save prompt would follow.
    showingCommentary_ = true;
    views_.panel.Widgets().comment->setPlainText(text);
    showingCommentary_ = false;
}

void DocumentCommands::NoteMemoChange()
{
    if (!showingCommentary_)
        commentChanged_ = true;
}

void DocumentCommands::OfferToSaveOnLeavingMemo() { AskAndSaveCommentary(); }

bool DocumentCommands::OfferToSaveCommentary()
{
    // No question, a refusal and a finished save all let the command go on; only Failed stops it.
    if (AskAndSaveCommentary() != CommentarySave::Failed)
        return true;
    // The text is still unsaved: the next command or close asks again.
    commentChanged_ = true;
    return false;
}

DocumentCommands::CommentarySave DocumentCommands::AskAndSaveCommentary()
{
    if (!commentChanged_)
        return CommentarySave::NotAsked;
    // Cleared before the question, so that a further call while the box is open finds nothing to
    // ask. After a No it stays cleared until the text is edited again.
    commentChanged_ = false;
    const auto answer = dialogs_.AskYesNo(views_.dialogParent, QStringLiteral("The text was changed. Save now?"));
    if (answer != UserDialogs::Answer::Yes)
        return CommentarySave::Declined;
    // There are two ways to fail: Guard returns false when a step threw, and named turns false
    // when the user cancels the name for an example. In the second case saved is true and named
    // false, which still gives Failed.
    bool named = true;
    const bool saved = errors_.Guard([this, &named] {
        // An example's commentary goes with its taons under a name of the user's own.
        if (IsExampleFile(session_.FileName) && !(named = SaveExampleUnderOwnName()))
            return;
        // FileName is read only now, since saving an example has just changed it; the commentary
        // thus goes with the new name.
        WriteCommentary(CommentName(session_.FileName), CommentText().toUtf8().toStdString(),
                        session_.FileName);
    });
    return saved && named ? CommentarySave::Saved : CommentarySave::Failed;
}

} // namespace taon
