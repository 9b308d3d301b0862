// The per-monitor DPI calls, looked up in user32 at run time, and their fallbacks.
#include "platform/win32/dpi.h"

#include "platform/types.h"
#include "platform/win32/scoped_win.h"

namespace tarnby::win32 {

namespace {

// A user32 export that older systems lack, or nullptr. (The detour through
// void(*)() keeps GCC's function-cast warning quiet for GetProcAddress.)
template <typename Fn>
Fn User32Function(const char* name) {
    // The module handle is borrowed: GetModuleHandleW adds no reference, so there is nothing to
    // free here.
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(::GetProcAddress(user32, name)));
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// Reads the horizontal DPI from a DC of the whole screen. Without a DC, or with a reading of 0, it
// gives 96, so callers always get a positive number.
int ScreenDpi() {
    ScopedGetDC screen(nullptr);
    const int dpi = screen ? ::GetDeviceCaps(screen.Get(), LOGPIXELSX) : 0;
    return dpi > 0 ? dpi : kBaseDpi;
}

}  // namespace

int ReportedWindowDpi(HWND window) {
    // Looked up on the first call only; a nullptr result is kept too, so an older system is not
    // asked again.
    static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
    if (getDpiForWindow == nullptr || window == nullptr) return 0;
    // GetDpiForWindow gives 0 for an invalid window, which passes on as "cannot tell".
    return static_cast<int>(getDpiForWindow(window));
}

int WindowDpi(HWND window) {
    const int dpi = ReportedWindowDpi(window);
    return dpi > 0 ? dpi : ScreenDpi();
}

int SystemDpi() {
    static const auto getDpiForSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
    if (getDpiForSystem != nullptr) {
        const UINT dpi = getDpiForSystem();
        if (dpi > 0) return static_cast<int>(dpi);
    }
    return ScreenDpi();
}

SIZE OuterSizeForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, bool hasMenu,
                        int dpi) {
    static const auto adjustForDpi =
        User32Function<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    // Only the frame is scaled for `dpi`; the client size must already be in pixels at that scale.
    RECT r{0, 0, clientWidth, clientHeight};
    if (adjustForDpi != nullptr) {
        adjustForDpi(&r, style, hasMenu ? TRUE : FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        ::AdjustWindowRectEx(&r, style, hasMenu ? TRUE : FALSE, exStyle);
    }
    // The frame grows outwards from (0, 0), so left and top turn negative: {-8, -31, 308, 208}
    // around a 300 x 200 client gives 316 x 239.
    return {r.right - r.left, r.bottom - r.top};
}

}  // namespace tarnby::win32
