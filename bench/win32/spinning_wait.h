// The spinning wait the timing programs compare Tarnby's message wait with:
// handle all pending events, test the run state and the tick count, and go
// round again at once, never blocking.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarnby::bench {

inline void SpinningWaitMs(std::int32_t ms, bool (*isRunning)()) {
    const DWORD deadline = ::GetTickCount() + static_cast<DWORD>(ms);
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        if (!isRunning()) return;
        if (static_cast<std::int32_t>(::GetTickCount() - deadline) >= 0) return;
    }
}

}  // namespace tarnby::bench
