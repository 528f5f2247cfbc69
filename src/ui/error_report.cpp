#include "ui/error_report.h"

#include <QString>

#include <stdexcept>

#include "ui/user_dialogs.h"

namespace taon {

ErrorReport::ErrorReport(UserDialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

bool ErrorReport::Guard(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        Report(error);
    } catch (...) {
        Report(std::runtime_error("Unexpected error"));
    }
    return false;
}

void ErrorReport::Report(const std::exception& error)
{
    if (showing_)
        return;
    showing_ = true;
    try {
        dialogs_.ReportError(parent_, QString::fromUtf8(error.what()));
    } catch (...) {
        // A report that fails cannot be reported; the program goes on.
    }
    showing_ = false;
}

} // namespace taon
