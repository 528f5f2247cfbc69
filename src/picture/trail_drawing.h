#pragma once

#include <QImage>

#include "explore/trail_store.h"
#include "picture/view_state.h"

// The trails under the taon image: each slot's path through the kept frames, seen through the
// current view, as lines from frame to frame in a dimmer green than the points that fades with
// age. Drawn oldest first, so where paths cross the newer one shows.
void DrawTrails(QImage& picture, const ViewState& view, const TrailStore& trails);

// The shade of a trail point of the given age (0 the newest) among length frames.
QRgb TrailColour(int age, int length);
