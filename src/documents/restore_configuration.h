#pragma once

#include <optional>
#include <string>

#include "documents/taon_file.h"
#include "model/session_state.h"
#include "model/taon_state.h"

namespace taon {

// How the restore of the last configuration ended.
struct RestoreOutcome {
    enum class Kind {
        Spiral,     // no start file (an empty one was created) or an empty one: the spiral is built
        EasySquare, // the remembered taon file could not be opened: the easy square is built
        File,       // the remembered taon file is loaded
    };
    Kind kind = Kind::Spiral;
    // The commentary of the loaded file, when it has one.
    std::optional<std::string> commentary;
};

// The document's name while no taon file is remembered. Save and the commentary write under it, so
// it stays what stored start and commentary files have known it as.
inline const std::string DefaultDocumentName = "DuduzaZodeda";

// Restores the configuration the start file remembers. Expects SpiralMode set and FigureKind 1.
// A start file that cannot be opened is created empty. Throws FileError when the start file
// cannot be created or read, or the taon file opens but cannot be read; the ensemble and the
// points are then unchanged, but StartName, FileName and SpiralMode may already be set.
RestoreOutcome RestoreLastConfiguration(TaonState& state, PicturePoints& points, SessionState& session,
                                        TaonFileRecord& record, const std::string& startFilePath);

} // namespace taon
