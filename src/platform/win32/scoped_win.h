// Owners for Win32 handles and GDI objects, so that every device context is
// given back and every selected object is restored before it is deleted.
#pragma once

#include <windows.h>

#include <utility>

namespace tarnby::win32 {

// A screen or window DC from GetDC, released when it goes out of scope.
class ScopedGetDC {
  public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    ~ScopedGetDC() {
        if (dc_ != nullptr) ::ReleaseDC(window_, dc_);
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    HWND window_;
    HDC dc_;
};

// A DC from CreateCompatibleDC, deleted when it goes out of scope.
class ScopedMemDC {
  public:
    ScopedMemDC() = default;
    explicit ScopedMemDC(HDC compatibleWith) : dc_(::CreateCompatibleDC(compatibleWith)) {}
    ScopedMemDC(const ScopedMemDC&) = delete;
    ScopedMemDC& operator=(const ScopedMemDC&) = delete;
    ScopedMemDC(ScopedMemDC&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}
    ScopedMemDC& operator=(ScopedMemDC&& other) noexcept {
        if (this != &other) {
            Reset();
            dc_ = std::exchange(other.dc_, nullptr);
        }
        return *this;
    }
    ~ScopedMemDC() { Reset(); }
    void Reset() {
        if (dc_ != nullptr) ::DeleteDC(dc_);
        dc_ = nullptr;
    }
    HDC Get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    HDC dc_ = nullptr;
};

// Any GDI object (font, brush, bitmap), deleted when it goes out of scope.
template <typename T>
class ScopedGdiObj {
  public:
    ScopedGdiObj() = default;
    explicit ScopedGdiObj(T obj) : obj_(obj) {}
    ScopedGdiObj(const ScopedGdiObj&) = delete;
    ScopedGdiObj& operator=(const ScopedGdiObj&) = delete;
    ScopedGdiObj(ScopedGdiObj&& other) noexcept : obj_(std::exchange(other.obj_, nullptr)) {}
    ScopedGdiObj& operator=(ScopedGdiObj&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.obj_, nullptr));
        return *this;
    }
    ~ScopedGdiObj() { Reset(); }
    void Reset(T obj = nullptr) {
        if (obj_ != nullptr) ::DeleteObject(obj_);
        obj_ = obj;
    }
    T Get() const { return obj_; }
    explicit operator bool() const { return obj_ != nullptr; }

  private:
    T obj_ = nullptr;
};

using ScopedFont = ScopedGdiObj<HFONT>;
using ScopedBrush = ScopedGdiObj<HBRUSH>;
using ScopedBitmap = ScopedGdiObj<HBITMAP>;

// Selects an object into a DC and puts the previous one back on scope exit.
class ScopedSelectObject {
  public:
    ScopedSelectObject(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;
    ~ScopedSelectObject() {
        if (old_ != nullptr && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }

  private:
    HDC dc_;
    HGDIOBJ old_;
};

// A kernel handle closed on scope exit (INVALID_HANDLE_VALUE counts as none).
class ScopedHandle {
  public:
    explicit ScopedHandle(HANDLE h) : h_(h) {}
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ~ScopedHandle() { Close(); }
    bool Close() {
        bool ok = true;
        if (Valid()) ok = ::CloseHandle(h_) != 0;
        h_ = nullptr;
        return ok;
    }
    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};

}  // namespace tarnby::win32
