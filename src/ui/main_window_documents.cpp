#include "ui/main_window.h"

#include <QFileInfo>

#include "ui/file_text.h"
#include "ui/taon_editor.h"

namespace taon {

// The document commands of the main window: New, Open, Save, Save As, Taons, the "0" button and
// the commentary's exit. Their work is done by DocumentCommands.

namespace {

QString ShortName(const std::string& fileName) { return QFileInfo(TextFromFile(fileName)).fileName(); }

} // namespace

void MainWindow::RunCommand(const std::function<void()>& command, const std::function<QString()>& undoText)
{
    const TaonDocument::ChangeGroup group(document_);
    command();
    document_.Record(undoText());
    document_.Note(DocumentChange::RememberedFile);
}

void MainWindow::NewFromEditor()
{
    RunCommand([this] { documents_->New(*editor_); }, [] { return QStringLiteral("New"); });
}

void MainWindow::OpenChosenFile()
{
    RunCommand([this] { documents_->Open(); },
               [this] { return QStringLiteral("Open %1").arg(ShortName(state_.session.FileName)); });
}

// An example's Save asks for a name: then it is a Save As.
void MainWindow::SaveToCurrentFile()
{
    RunCommand([this] { documents_->Save(); },
               [this] { return QStringLiteral("Save As %1").arg(ShortName(state_.session.FileName)); });
}

void MainWindow::SaveUnderNewName()
{
    RunCommand([this] { documents_->SaveAs(); },
               [this] { return QStringLiteral("Save As %1").arg(ShortName(state_.session.FileName)); });
}

void MainWindow::BringBackTaons()
{
    RunCommand([this] { documents_->ShowTaons(); }, [] { return QStringLiteral("Taons"); });
}

void MainWindow::NullVelocitiesAndOfferSave()
{
    RunCommand([this] { documents_->NullVelocities(); }, [] { return QStringLiteral("Null velocities"); });
}

void MainWindow::OfferToSaveComment() { documents_->OfferToSaveOnLeavingMemo(); }

} // namespace taon
