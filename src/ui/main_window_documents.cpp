#include "ui/main_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "ui/file_text.h"
#include "ui/gravon_editor.h"
#include "ui/memo_text.h"

// The document commands of the main window: New, Open, Save, Save As, Taons, the "0" button and
// the commentary's change and exit. Their work is done by DocumentCommands.

void MainWindow::OnNew() { documents_.New1Click(*editDlg_); }

void MainWindow::OnOpen() { documents_.Open1Click(); }

void MainWindow::OnSave() { documents_.Save1Click(); }

void MainWindow::OnSaveAs() { documents_.Saveas1Click(); }

void MainWindow::OnTaons() { documents_.Daons1Click(); }

void MainWindow::OnNull00() { documents_.Null00Click(); }

void MainWindow::OnCommentChange()
{
    if (!showingCommentary_)
        documents_.CommentChange();
}

void MainWindow::OnCommentExit() { documents_.CommentExit(); }

void MainWindow::ShowFileName() { ShowFileName(TextFromFile(state_.taons.FileName)); }

void MainWindow::EnableGoAndNull()
{
    ui_.go->setEnabled(true);
    ui_.null00->setEnabled(true);
}

QString MainWindow::CommentText() const { return MemoText(*ui_.comment); }
