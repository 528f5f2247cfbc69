#pragma once

namespace taon {

struct BottomPanelWidgets;

// Tool tips for the controls whose caption does not say what they do: the nine view buttons,
// the track bar, the "0" button, the two run lights and the time label. The two hints the window
// always had ("Amplitude", "Make null of velocity") stay the first words of theirs.
void ExplainControls(const BottomPanelWidgets& ui);

} // namespace taon
