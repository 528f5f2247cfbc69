#pragma once

namespace taon {

// The desktop program's name (which names its per-user configuration folder), its desktop entry
// and its icon. It sets no display name: the window manager would append it to every title, and
// the windows' titles are shown exactly as they are.
void SetApplicationIdentity();

} // namespace taon
