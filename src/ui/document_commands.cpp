#include "ui/document_commands.h"

#include <QFocusEvent>
#include <QPlainTextEdit>

#include "documents/commentary.h"
#include "documents/save_steps.h"
#include "documents/start_file.h"
#include "documents/taon_file.h"
#include "figures/spiral.h"
#include "ui/file_texts.h"
#include "ui/gravon_editor.h"
#include "ui/run_reported.h"
#include "ui/user_dialogs.h"

DocumentCommands::DocumentCommands(TaonState& state, UserDialogs& dialogs, DocumentWindow& window,
                                   std::string startFilePath)
    : state_(state), dialogs_(dialogs), window_(window), startFilePath_(std::move(startFilePath))
{
}

void DocumentCommands::Open1Click()
{
    RunReported(dialogs_, window_.DialogParent(), [this] {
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

void DocumentCommands::Save1Click()
{
    if (state_.SpiralMode)
        return;
    RunReported(dialogs_, window_.DialogParent(), [this] { SaveStateToTaonFile(state_, state_.FileName); });
}

void DocumentCommands::Saveas1Click()
{
    if (state_.SpiralMode)
        return;
    RunReported(dialogs_, window_.DialogParent(), [this] {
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

void DocumentCommands::Daons1Click()
{
    RunReported(dialogs_, window_.DialogParent(), [this] {
        state_.SpiralMode = false;
        window_.EnableGoAndNull();
        const std::optional<std::string> remembered = ReadStartFile(startFilePath_);
        if (!remembered) {
            dialogs_.Inform(window_.DialogParent(), QStringLiteral("The start File not found."));
            return;
        }
        state_.StartName = *remembered;
        if (state_.StartName.empty()) {
            BuildSpiral(state_);
            state_.FileName = "This is a stabil structur of taons";
            window_.ShowListing();
            window_.ShowFileName();
            window_.DrawTaons();
            return;
        }
        state_.FileName = state_.StartName;
        window_.ShowFileName();
        if (!TryReadTaonFile(state_.FileName, RecordBuffer())) {
            BuildSpiral(state_);
            return;
        }
        LoadSnapshot(RecordBuffer(), state_);
        window_.DrawTaons();
        window_.ShowListing();
    });
}

void DocumentCommands::Null00Click()
{
    if (state_.SpiralMode || !state_.Idle)
        return;
    RunReported(dialogs_, window_.DialogParent(), [this] {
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

void DocumentCommands::New1Click(TEditDlg& editor)
{
    if (editor.exec() != QDialog::Accepted)
        return;
    RunReported(dialogs_, window_.DialogParent(), [this] {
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
    const QString loaded = DecodeFileText(*text);
    QPlainTextEdit& memo = window_.Comment();
    // Loading the text the memo already holds is no change.
    if (memo.toPlainText() != loaded)
        memo.setPlainText(loaded);
}

void DocumentCommands::CommentChange() { commentChanged_ = true; }

void DocumentCommands::CommentExit()
{
    if (!commentChanged_)
        return;
    commentChanged_ = false;
    QWidget* parent = window_.DialogParent();
    if (dialogs_.AskYesNo(parent, QStringLiteral("The text was changed. Save now?")) != UserDialogs::Answer::Yes)
        return;
    RunReported(dialogs_, parent, [this] {
        WriteCommentary(CommentName(state_.FileName), EncodeFileText(window_.Comment().toPlainText()),
                        state_.FileName);
    });
}

namespace {

// Leaving the memo for another control of the window; a dialog or a menu taking the focus for a
// while is not leaving it.
bool LeavesForAnotherControl(const QFocusEvent& event)
{
    return event.reason() != Qt::ActiveWindowFocusReason && event.reason() != Qt::PopupFocusReason;
}

class CommentExitWatcher final : public QObject {
public:
    CommentExitWatcher(QObject* parent, DocumentCommands& commands) : QObject(parent), commands_(commands) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut && LeavesForAnotherControl(static_cast<const QFocusEvent&>(*event))) {
            // Asked once the focus has settled, not in the middle of moving it; a window that
            // closed meanwhile asks nothing.
            auto* memo = static_cast<QWidget*>(watched);
            QMetaObject::invokeMethod(
                this,
                [this, memo] {
                    if (memo->window()->isVisible())
                        commands_.CommentExit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DocumentCommands& commands_;
};

} // namespace

void ConnectCommentMemo(QPlainTextEdit& memo, DocumentCommands& commands)
{
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo, [&commands] { commands.CommentChange(); });
    memo.installEventFilter(new CommentExitWatcher(&memo, commands));
}
