#pragma once

#include <exception>
#include <functional>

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

    void Report(const std::exception& error);

private:
    UserDialogs& dialogs_;
    QWidget* parent_;
    bool showing_ = false;
};

} // namespace taon
