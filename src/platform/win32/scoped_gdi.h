// A memory DC that owns the bitmap selected into it: the DC's own bitmap is put
// back before the bitmap is deleted, and the DC is deleted last, in that order
// whichever way the owner goes away.
#pragma once

#include <windows.h>

#include <utility>

#include "platform/win32/scoped_win.h"

namespace tarnby::win32 {

class ScopedBitmapDC {
  public:
    ScopedBitmapDC() = default;
    // Takes both; selects `bitmap` into `dc`. Empty when either is missing or
    // the selection fails (both are then freed).
    ScopedBitmapDC(ScopedMemDC dc, ScopedBitmap bitmap) {
        if (!dc || !bitmap) return;
        HGDIOBJ old = ::SelectObject(dc.Get(), bitmap.Get());
        if (old == nullptr || old == HGDI_ERROR) return;
        dc_ = std::move(dc);
        bitmap_ = std::move(bitmap);
        old_ = old;
    }
    ScopedBitmapDC(const ScopedBitmapDC&) = delete;
    ScopedBitmapDC& operator=(const ScopedBitmapDC&) = delete;
    ScopedBitmapDC(ScopedBitmapDC&& other) noexcept
        : dc_(std::move(other.dc_)),
          bitmap_(std::move(other.bitmap_)),
          old_(std::exchange(other.old_, nullptr)) {}
    ScopedBitmapDC& operator=(ScopedBitmapDC&& other) noexcept {
        if (this != &other) {
            Reset();
            dc_ = std::move(other.dc_);
            bitmap_ = std::move(other.bitmap_);
            old_ = std::exchange(other.old_, nullptr);
        }
        return *this;
    }
    ~ScopedBitmapDC() { Reset(); }

    void Reset() {
        if (dc_ && old_ != nullptr) ::SelectObject(dc_.Get(), old_);
        old_ = nullptr;
        bitmap_.Reset();
        dc_.Reset();
    }
    HDC Dc() const { return dc_.Get(); }
    explicit operator bool() const { return old_ != nullptr; }

  private:
    ScopedMemDC dc_;
    ScopedBitmap bitmap_;
    HGDIOBJ old_ = nullptr;  // what the DC held before the bitmap
};

}  // namespace tarnby::win32
