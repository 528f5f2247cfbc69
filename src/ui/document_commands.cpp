#include "ui/document_commands.h"

#include <QDialog>

#include "documents/commentary.h"
#include "documents/save_steps.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "figures/spiral.h"
#include "ui/error_report.h"
#include "ui/file_text.h"
#include "ui/taon_editor.h"
#include "ui/user_dialogs.h"

namespace taon {

DocumentCommands::DocumentCommands(TaonState& state, UserDialogs& dialogs, ErrorReport& errors,
                                   DocumentWindow& window, std::string startFilePath)
    : state_(state), dialogs_(dialogs), errors_(errors), window_(window), startFilePath_(std::move(startFilePath))
{
}

void DocumentCommands::Open()
{
    errors_.Guard([this] {
        const QString chosen = dialogs_.ChooseOpenFile(window_.DialogParent());
        if (chosen.isEmpty())
            return;
        state_.SpiralMode = false;
        window_.EnableGoAndNull();
        state_.FileName = FileNameBytes(chosen);
        window_.ShowFileName();
        ReadTaonFile(state_.FileName, RecordBuffer());
        RememberFileName(state_, startFilePath_);
        LoadSnapshot(RecordBuffer(), state_);
        state_.TimeCount = 0;
        window_.ShowTimeCount();
        window_.DrawTaons();
        window_.ShowListing();
        window_.ShowDt();
        LoadCommentary(CommentName(state_.FileName));
    });
}

void DocumentCommands::Save()
{
    if (state_.SpiralMode)
        return;
    errors_.Guard([this] { SaveStateToTaonFile(state_, state_.FileName); });
}

void DocumentCommands::SaveAs()
{
    if (state_.SpiralMode)
        return;
    errors_.Guard([this] {
        const QString chosen = dialogs_.ChooseSaveFile(window_.DialogParent());
        if (!chosen.isEmpty())
            SaveUnderChosenName(FileNameBytes(chosen));
    });
}

// The chosen name becomes the current and the remembered one; the commentary stays where it is.
void DocumentCommands::SaveUnderChosenName(const std::string& name)
{
    state_.FileName = name;
    window_.ShowFileName();
    SaveStateToTaonFile(state_, name);
    RememberFileName(state_, startFilePath_);
}

void DocumentCommands::ShowTaons()
{
    errors_.Guard([this] {
        state_.SpiralMode = false;
        window_.EnableGoAndNull();
        const std::optional<std::string> remembered = ReadStartFile(startFilePath_);
        if (!remembered) {
            dialogs_.Inform(window_.DialogParent(), QStringLiteral("The start File not found."));
            return;
        }
        state_.StartName = *remembered;
        if (state_.StartName.empty()) {
            BuildEasySquare(state_);
            state_.FileName = "This is a stabil structur of taons";
            window_.ShowListing();
            window_.ShowFileName();
            window_.DrawTaons();
            return;
        }
        state_.FileName = state_.StartName;
        window_.ShowFileName();
        if (!TryReadTaonFile(state_.FileName, RecordBuffer())) {
            BuildEasySquare(state_);
            return;
        }
        LoadSnapshot(RecordBuffer(), state_);
        window_.DrawTaons();
        window_.ShowListing();
    });
}

void DocumentCommands::NullVelocities()
{
    if (state_.SpiralMode || !state_.Idle)
        return;
    errors_.Guard([this] {
        for (int slot = 1; slot <= state_.Count; ++slot) {
            state_.V[slot] = state_.U[slot] = state_.W[slot] = 0;
            state_.WorkV[slot] = state_.WorkU[slot] = state_.WorkW[slot] = 0;
        }
        window_.ShowVelocitiesNulled();
        window_.ShowListing();
        const QString chosen = dialogs_.ChooseSaveFile(window_.DialogParent());
        if (!chosen.isEmpty())
            SaveUnderChosenName(FileNameBytes(chosen));
    });
}

void DocumentCommands::New(TaonEditor& editor)
{
    if (editor.exec() != QDialog::Accepted)
        return;
    errors_.Guard([this] {
        state_.SpiralMode = false;
        window_.EnableGoAndNull();
        window_.ShowFileName();
        state_.TimeCount = 0;
        window_.ShowTimeCount();
        window_.DrawTaons();
        window_.ShowListing();
        window_.ShowDt();
    });
}

void DocumentCommands::LoadCommentary(const std::string& name)
{
    const std::optional<std::string> text = TryReadCommentary(name);
    if (!text)
        return;
    window_.ShowCommentary(TextFromFile(*text));
}

void DocumentCommands::CommentChange() { commentChanged_ = true; }

void DocumentCommands::CommentExit()
{
    if (!commentChanged_)
        return;
    commentChanged_ = false;
    const auto answer = dialogs_.AskYesNo(window_.DialogParent(), QStringLiteral("The text was changed. Save now?"));
    if (answer != UserDialogs::Answer::Yes)
        return;
    errors_.Guard([this] {
        WriteCommentary(CommentName(state_.FileName), window_.CommentText().toUtf8().toStdString(),
                        state_.FileName);
    });
}

} // namespace taon
