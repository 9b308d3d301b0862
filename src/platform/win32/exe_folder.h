// The running executable's path, and its folder as the user reads it.
#pragma once

#include <string>

namespace tarnby::win32 {

// The running executable's full path as the system gives it (under Wine, from a
// deep folder, possibly in the extended form). Empty when the system cannot say.
std::wstring ExePath();

// No trailing backslash, except a drive's root, which keeps its own ("C:\").
// Empty when the system cannot say.
std::string ExeFolder();

}  // namespace tarnby::win32
