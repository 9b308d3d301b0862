// Paths of any length for the Win32 file functions. A folder deeper than
// MAX_PATH (260) characters is legal on NTFS; the file functions reach it
// through the extended form "\\?\C:\..." and the path never passes through a
// fixed-size buffer on the way.
#pragma once

#include <string>

namespace tarnby::win32 {

// The full path in its extended form: "\\?\C:\..." for a drive path,
// "\\?\UNC\server\share\..." for a network path. A relative path is made full
// first (the extended form takes no "." or ".."); a path already in that form
// is returned as it is; empty when the path cannot be made full.
std::wstring ExtendedPath(const std::wstring& path);

// The path as a user reads it: the extended prefix taken off again.
std::wstring PlainPath(const std::wstring& path);

}  // namespace tarnby::win32
