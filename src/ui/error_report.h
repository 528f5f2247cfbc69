#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace taon {

class UserDialogs;

// The one general error report of the window. Every handler runs through Guard, so an error it
// raises reaches the user as a message box and goes no further: no exception crosses the event
// loop. While a report is open, further errors are dropped, so a fault that repeats (in a timer,
// say) cannot stack up message boxes.
class ErrorReport {
public:
    ErrorReport(UserDialogs& dialogs, QWidget* parent);

    // Runs the handler; true when it finished without an error.
    bool Guard(const std::function<void()>& handler);

    // Runs the handler like Guard but keeps its error for ReportKept instead of showing it: for the
    // several handlers of one user action, which then give one box between them, and for faults met
    // before the window is on the screen. The first kept error wins; later ones are dropped.
    bool GuardAndKeep(const std::function<void()>& handler);
    // Shows the kept error, if there is one, and forgets it.
    void ReportKept();

    void Report(const std::exception& error);

private:
    // Runs the handler; the text of its error, if it raised one.
    static std::optional<QString> Run(const std::function<void()>& handler);
    void Show(const QString& text);

    UserDialogs& dialogs_;
    QWidget* parent_;
    bool showing_ = false;
    std::optional<QString> kept_;
};

} // namespace taon
