#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>

#include "picture/view_commands.h"
#include "ui/bottom_panel.h"
#include "ui/document_commands.h"
#include "ui/error_report.h"
#include "ui/main_window_widgets.h"
#include "ui/run_controller.h"
#include "ui/simulator_state.h"
#include "ui/start_up.h"
#include "ui/taon_document.h"

namespace taon {

class AboutBox;
class DocumentControls;
class ExampleMenu;
class ExploreTools;
class ExportCommands;
class ListingModel;
class PictureTouch;
class PlotsWindow;
class TaonEditor;
class RecentFiles;
class RunSpeedMenu;
class StepThreadsMenu;
class UserDialogs;
class UserGuide;

// The main window: the picture with the probe's strip over it, and the bottom panel with the file
// name, the listing and commentary pages, and the run and view controls. Creating it runs the
// start-up, which restores the last configuration through the start file in configFolder.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(UserDialogs& dialogs, const QString& configFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    TaonDocument& Document() { return document_; }
    ViewControls& Controls() { return controls_; }
    RunController& Run() { return run_; }
    ListingModel& Listing() { return *listingModel_; }
    DocumentCommands& Documents() { return *documents_; }
    ExploreTools& Explore() { return *explore_; }
    DocumentControls& PanelControls() { return *documentControls_; }
    ExportCommands& Exports() { return *exports_; }
    PlotsWindow& Plots() { return *plots_; }
    RunSpeedMenu& RunSpeed() { return *runSpeed_; }
    ExampleMenu& Examples() { return *examples_; }
    RecentFiles& Recent() { return *recent_; }
    UserGuide& Guide() { return *guide_; }
    StepThreadsMenu& Threads() { return *threads_; }
    PictureTouch& Touch() { return *touch_; }
    const MainWindowWidgets& Widgets() const { return ui_; }
    QString StartFilePath() const;
    char DecimalSeparator() const { return separator_; }

    // What the commands of the window share.
    void ShowListing();
    void DrawTaons();
    void DrawSpiral();
    void RedrawImage();
    void ShowTimeCount();

    // Opens the named file as Open does, without the dialog (the command line, a dropped file, a
    // recent file, an example).
    void OpenFile(const std::string& name);
    // Runs a command that may replace the file the start file names, as one change of the
    // document and, when it changed the state, one undo step with the text it gives.
    void RunCommand(const std::function<void()>& command, const std::function<QString()>& undoText);

    // The handlers, callable as the controls call them.
    void StartOrStopRun();
    void ShowSpiral();
    void SwitchRunningTime();
    // Enter: a focused push button takes it; otherwise, while idle, it clicks Go.
    void EnterPressed();
    void CalculateCmFromListing();
    void PlaceControls(); // PlaceAndRedraw without the drawing
    void PlaceAndRedraw();
    void RedrawWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // The document commands, filled in by their own files.
    void NewFromEditor();
    void OpenChosenFile();
    void SaveToCurrentFile();
    void SaveUnderNewName();
    void BringBackTaons();
    void NullVelocitiesAndOfferSave();
    void OfferToSaveComment();

private:
    void BuildPicture(QWidget* client);
    void BuildBottomPanel(QWidget* client);
    void BuildMenus();
    void AddDesktopTools();
    // Go's caption, the lights, the "0" button and the image commands, idle or running.
    void ShowRunLook(bool running);
    const BottomPanelWidgets& Panel() const { return ui_.bottomPanel->Widgets(); }
    int PictureHeight() const;
    // Runs a handler through the general error report.
    void Guarded(const std::function<void()>& handler) { errors_.Guard(handler); }

    bool StopCmChecked() const;
    // What the run's last steps left: the probe figures, the time, the listing and the picture.
    void ShowRunProgress(const ProjectedSlots& projected, const TaonState& listed, bool refreshScreen);

    UserDialogs& dialogs_;
    QString configFolder_;
    TaonDocument document_;
    SimulatorState& state_ = document_.State();
    ViewControls controls_;
    bool showTime_ = false;
    char separator_ = '.';
    ErrorReport errors_;
    ListingModel* listingModel_;
    MainWindowWidgets ui_;
    DocumentControls* documentControls_ = nullptr;
    AboutBox* aboutBox_ = nullptr;
    TaonEditor* editor_ = nullptr;
    std::unique_ptr<DocumentCommands> documents_; // once the views it shows its work in are there
    RunController run_;
    ExploreTools* explore_ = nullptr;
    ExportCommands* exports_ = nullptr;
    PlotsWindow* plots_ = nullptr;
    RunSpeedMenu* runSpeed_ = nullptr;
    ExampleMenu* examples_ = nullptr;
    std::int32_t runStartCount_ = 0; // the time count when Go started the run
    RecentFiles* recent_ = nullptr;
    UserGuide* guide_ = nullptr;
    StepThreadsMenu* threads_ = nullptr;
    PictureTouch* touch_ = nullptr;
};

} // namespace taon
