#include "ui/main_window.h"

// The document commands of the main window: New, Open, Save, Save As, Taons, the "0" button and
// the commentary's change and exit. Their work is done in their own files.

void MainWindow::OnNew() {}

void MainWindow::OnOpen() {}

void MainWindow::OnSave() {}

void MainWindow::OnSaveAs() {}

void MainWindow::OnTaons() {}

void MainWindow::OnNull00() {}

void MainWindow::OnCommentChange() {}

void MainWindow::OnCommentExit() {}
