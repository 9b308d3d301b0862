// The system clock: GetTickCount as a signed 32-bit count, and the time of day.
#pragma once

#include "platform/clock.h"

namespace tarnby::win32 {

class WinClock final : public IClock {
  public:
    Tick TickCount() override;
    std::uint32_t TimeOfDayMs() override;
};

}  // namespace tarnby::win32
