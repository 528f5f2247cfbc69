#pragma once

#include <exception>
#include <utility>

#include <QString>

#include "ui/user_dialogs.h"

// Runs a command; a failure ends it there and goes to the one general error report, and the
// program goes on. Returns whether the command ran to its end.
template <typename Command>
bool RunReported(UserDialogs& dialogs, QWidget* parent, Command&& command)
{
    try {
        std::forward<Command>(command)();
        return true;
    } catch (const std::exception& error) {
        dialogs.ReportError(parent, QString::fromLocal8Bit(error.what()));
        return false;
    }
}
