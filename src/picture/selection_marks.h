#pragma once

#include <QFont>
#include <QImage>
#include <QString>

#include <optional>

#include "model/taon_state.h"
#include "picture/picture_underlay.h"
#include "picture/projection.h"
#include "picture/view_state.h"

namespace taon {

// The selected taon under the points: a ring around it and, in the picture's lower left corner,
// a line with its slot, A, B, position, velocity and speed, read at every drawing so that it stays
// current during a run; while its velocity is being aimed, the aim arrow with its value.
class SelectionMarks : public PictureUnderlay {
public:
    SelectionMarks(const TaonState& state, const QFont& font) : state_(state), font_(font) {}

    void Select(std::optional<int> slot) { selected_ = slot; }
    std::optional<int> Selected() const { return selected_; }
    // The arrow from the selected taon's pixel to the pixel, with its value beside the tip; none
    // hides it.
    void SetAim(std::optional<Pixel> to, const QString& value = {});

    // The line the picture shows for the selected taon.
    QString Description() const;

    void DrawUnder(QImage& picture, const ViewState& view) override;

private:
    const TaonState& state_;
    QFont font_;
    std::optional<int> selected_;
    std::optional<Pixel> aimTo_;
    QString aimValue_;
};

// A number as the picture's lines show it: six significant digits.
QString ShortNumber(Extended value);

} // namespace taon
