#pragma once

namespace taon {

// Exit statuses of the headless subcommands.
inline constexpr int ExitOk = 0;
inline constexpr int ExitFileError = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitFloatFault = 3;

} // namespace taon
