// The clock port on Windows: the tick count as signed 32 bits, the time of day
// in milliseconds and the local date and time.
#include "platform/win32/win_clock.h"

#include <windows.h>

namespace tarnby::win32 {

// The unsigned count reinterpreted: it turns negative after 24.9 days, which
// the wrap-safe Tick helpers expect.
Tick WinClock::TickCount() { return static_cast<Tick>(::GetTickCount()); }

std::uint32_t WinClock::TimeOfDayMs() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return ((static_cast<std::uint32_t>(t.wHour) * 60u + t.wMinute) * 60u + t.wSecond) * 1000u +
           t.wMilliseconds;
}

LocalTime WinClock::Now() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace tarnby::win32
