// What the program asks of the system beside its window: the executable's
// folder, the start cue's beep and ending the process.
// The Win32 implementation is win32/win_system; the tests use a fake.
#pragma once

#include <string>

namespace tarnby {

class ISystem {
  public:
    ISystem() = default;
    ISystem(const ISystem&) = delete;
    ISystem& operator=(const ISystem&) = delete;
    virtual ~ISystem() = default;

    // The executable's folder, as the system gives it.
    virtual std::string ExeDir() = 0;
    virtual void Beep() = 0;
    // Ends the process at once; nothing after it runs.
    virtual void EndProcess() = 0;
};

}  // namespace tarnby
