// The system calls beside the window, in Win32.
#pragma once

#include "platform/system.h"

namespace tarnby::win32 {

class WinSystem final : public ISystem {
  public:
    std::string ExeDir() override;
    void Beep() override;
    [[noreturn]] void EndProcess() override;
};

}  // namespace tarnby::win32
