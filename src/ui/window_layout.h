#pragma once

#include <QFont>
#include <QSize>

namespace taon {

// The main window's size when it starts, the window manager's frame included.
inline constexpr QSize StartUpWindowSize(604, 431);

// The font of the main window and everything in it.
QFont WindowFont();

// The height of the picture area in a client area of the given height: all of it above the
// bottom panel.
int PictureAreaHeight(int clientHeight);

// The picture area of the main window at its start-up size with no window manager's frame (as
// offscreen), this platform's menu bar and font taking their share. Needs a QApplication.
QSize StartUpPictureAreaSize();

} // namespace taon
