/*
 * Catches what a handler throws and turns it into text. Guard shows that text at once, while
 * GuardAndKeep stores it until ReportKept; Guard, ReportKept and Report all end in Show, which has
 * one dialog open at a time.
 */
#include "ui/error_report.h"

#include <utility>

#include "ui/user_dialogs.h"

namespace taon {

ErrorReport::ErrorReport(UserDialogs& dialogs, QWidget* parent) : dialogs_(dialogs), parent_(parent) {}

std::optional<QString> ErrorReport::Run(const std::function<void()>& handler)
{
    try {
        handler();
        return std::nullopt;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("Unexpected error");
    }
}

bool ErrorReport::Guard(const std::function<void()>& handler)
{
    const std::optional<QString> error = Run(handler);
    if (error)
        Show(*error);
    return !error;
}

bool ErrorReport::GuardAndKeep(const std::function<void()>& handler)
{
    const std::optional<QString> error = Run(handler);
    if (error && !kept_)
        kept_ = error;
    return !error;
}

void ErrorReport::ReportKept()
{
    // The slot is emptied before the box opens, so showing the error cannot repeat it.
    if (const std::optional<QString> error = std::exchange(kept_, std::nullopt))
        Show(*error);
}

void ErrorReport::Report(const std::exception& error) { Show(QString::fromUtf8(error.what())); }

void ErrorReport::Show(const QString& text)
{
    if (showing_)
        return;
    showing_ = true;
    try {
        dialogs_.ReportError(parent_, text);
    } catch (...) {
        // A report that fails cannot be reported; the program goes on.
    }
    // Reached after a failed dialog too; a flag left true would silence later reports.
    showing_ = false;
}

} // namespace taon
