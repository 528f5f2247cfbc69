#pragma once

#include <QString>

namespace taon {

class MainWindow;

// The start-up of the main window, before its first paint: view and model defaults, the restore of
// the last configuration through the start file, the first listing, the dt field and the idle
// state. A failing restore is reported, and start-up goes on with the spiral.
void StartUp(MainWindow& window, const QString& startFilePath);

} // namespace taon
