#include "ui/main_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "ui/bottom_panel.h"
#include "ui/file_text.h"
#include "ui/taon_editor.h"
#include "ui/memo_text.h"

namespace taon {

// The document commands of the main window: New, Open, Save, Save As, Taons, the "0" button and
// the commentary's change and exit. Their work is done by DocumentCommands.

void MainWindow::OnNew() { documents_.New(*editor_); }

void MainWindow::OnOpen() { documents_.Open(); }

void MainWindow::OnSave() { documents_.Save(); }

void MainWindow::OnSaveAs() { documents_.SaveAs(); }

void MainWindow::OnTaons() { documents_.ShowTaons(); }

void MainWindow::OnNullVelocities() { documents_.NullVelocities(); }

void MainWindow::OnCommentChange()
{
    if (!showingCommentary_)
        documents_.CommentChange();
}

void MainWindow::OnCommentExit() { documents_.CommentExit(); }

void MainWindow::ShowFileName() { ShowFileName(TextFromFile(state_.session.FileName)); }

// Open, Taons and New call this when their configuration becomes current.
void MainWindow::EnableGoAndNull()
{
    document_.Note(DocumentChange::Configuration);
    Panel().go->setEnabled(true);
    Panel().nullVelocities->setEnabled(true);
}

QString MainWindow::CommentText() const { return MemoText(*Panel().comment); }

} // namespace taon
