#pragma once

#include <QImage>

#include <string>

#include "documents/atomic_file.h"

namespace taon {

// A picture as a PNG file. With scale 2 every pixel becomes a 2 x 2 block of the same colour, for
// sharp printing; nothing is smoothed.
std::string PngBytes(const QImage& picture, int scale = 1);

// Writes PngBytes atomically: FileError when it cannot be written, and an old file stays whole.
// A picture with no pixels (no picture area) is refused with a TaonError.
void WritePng(const std::string& name, const QImage& picture, int scale = 1,
              PipeWrites pipe = PipeWrites::FailWhenFull);

} // namespace taon
