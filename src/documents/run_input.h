#pragma once

#include <optional>
#include <string>

#include "documents/taon_file.h"
#include "model/picture_points.h"
#include "model/taon_state.h"

namespace taon {

// The state a headless subcommand starts from: the taon file with all its fields (dt, annihilation
// distance and switch included), its dt replaced when one is given, and the picture points it
// syncs. The file's bytes stay in record, whose padding a later save carries over. Throws FileError.
TaonState LoadRunInput(const std::string& input, std::optional<Extended> dt, TaonFileRecord& record,
                       PicturePoints& points);

} // namespace taon
