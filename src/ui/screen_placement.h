#pragma once

#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

namespace taon {

// Stands a top-level window centred on its screen whenever it is shown. Given an outer size, the
// window's first show also sizes it so that, frame included, it is that size. The frame is the
// window manager's and its size is known only once the window is framed: the placement is made
// at the show from the frame last seen and made exact when the frame appears (within two seconds).
void PlaceCentredOnScreen(QWidget& window, std::optional<QSize> outerSize = std::nullopt);

// Where a window of the given outer size stands beside another (both frames included): at its
// right where the screen leaves room, else at its left, else at the screen's left edge; level
// with its top, but lowered no further than the screen, and narrowed and shortened to fit it.
QRect PlaceBeside(QSize outerSize, const QRect& other, const QRect& screen);

// Stands a tool window beside the window it belongs to (its parent's), as PlaceBeside does, on
// that window's screen; the owner's frame stands for the one the window manager will give the tool.
void StandBesideOwner(QWidget& tool);

// The window's size with the window manager's frame, as far as it is known yet.
QSize OuterSize(const QWidget& window);

} // namespace taon
