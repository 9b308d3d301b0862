// The executable's folder, the beep and ending the process, in Win32.
#include "platform/win32/win_system.h"

#include <windows.h>

#include "platform/win32/exe_folder.h"

namespace tarnby::win32 {

std::string WinSystem::ExeDir() { return ExeFolder(); }

void WinSystem::Beep() { ::MessageBeep(MB_OK); }

void WinSystem::EndProcess() { ::ExitProcess(0); }

}  // namespace tarnby::win32
