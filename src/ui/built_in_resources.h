#pragma once

namespace taon {

// Registers the files compiled into the program (the icon, the user guide). They live in a static
// library, whose resources the linker drops unless the program asks for them; safe to call again.
void LoadBuiltInResources();

} // namespace taon
