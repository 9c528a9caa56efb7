// Reading whole files the program is handed from outside (scene and template files, the
// build list, input scripts, pad mappings, saves and settings): only regular files, and
// none larger than a limit. A device (/dev/zero, /dev/urandom), a pipe, a folder or a
// runaway file is refused with a message naming it instead of being read for ever or
// taken as empty.
//
// Main thread or any other; no state.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// 64 MiB: far above any file of the game, far below what would exhaust memory.
inline constexpr size_t kMaxInputFileBytes = size_t{64} * 1024 * 1024;

enum class InputFileStatus { Ok, Missing, Refused };

// Reads `path` whole into `out`. Missing: there is no such file (`error` says so too).
// Refused: it is not a regular file, is larger than `maxBytes`, or cannot be read;
// `error` names the path and says which. Opening never blocks (a pipe is refused unread).
InputFileStatus ReadInputFile(const std::string& path, std::string& out, std::string& error,
                              size_t maxBytes = kMaxInputFileBytes);

// Whether `path` is a regular file of at most `maxBytes`, for files that a library reads
// itself; otherwise false with `error` set as above.
bool CheckInputFile(const std::string& path, std::string& error, size_t maxBytes = kMaxInputFileBytes);

// "64 MiB", "512 KiB", "300 bytes": a limit as shown in messages.
std::string ByteSizeText(size_t bytes);

}  // namespace engine
