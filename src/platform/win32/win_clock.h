// The system clock: GetTickCount as a signed 32-bit count, the time of day and the
// local date.
#pragma once

#include "platform/clock.h"

namespace tarnby::win32 {

class WinClock final : public IClock {
  public:
    Tick TickCount() override;
    std::uint32_t TimeOfDayMs() override;
    LocalTime Now() override;
};

}  // namespace tarnby::win32
