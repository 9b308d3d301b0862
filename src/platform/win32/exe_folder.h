// The folder of the running executable, as the user reads it.
#pragma once

#include <string>

namespace tarnby::win32 {

// No trailing backslash, except a drive's root, which keeps its own ("C:\").
// Empty when the system cannot say.
std::string ExeFolder();

}  // namespace tarnby::win32
