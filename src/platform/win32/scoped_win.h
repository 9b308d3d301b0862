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
    ScopedHandle(ScopedHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) {
            Close();
            h_ = std::exchange(other.h_, nullptr);
        }
        return *this;
    }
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

// An icon from LoadImage (not shared), destroyed on scope exit.
class ScopedIcon {
  public:
    ScopedIcon() = default;
    explicit ScopedIcon(HICON icon) : icon_(icon) {}
    ScopedIcon(const ScopedIcon&) = delete;
    ScopedIcon& operator=(const ScopedIcon&) = delete;
    ~ScopedIcon() { Reset(); }
    void Reset(HICON icon = nullptr) {
        if (icon_ != nullptr) ::DestroyIcon(icon_);
        icon_ = icon;
    }
    HICON Get() const { return icon_; }

  private:
    HICON icon_ = nullptr;
};

// A menu or popup from CreateMenu/CreatePopupMenu, destroyed on scope exit.
// Whoever holds one takes it out of its parent menu first: DestroyMenu also
// destroys every popup still attached to it.
class ScopedMenu {
  public:
    ScopedMenu() = default;
    explicit ScopedMenu(HMENU menu) : menu_(menu) {}
    ScopedMenu(const ScopedMenu&) = delete;
    ScopedMenu& operator=(const ScopedMenu&) = delete;
    ScopedMenu(ScopedMenu&& other) noexcept : menu_(std::exchange(other.menu_, nullptr)) {}
    ScopedMenu& operator=(ScopedMenu&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.menu_, nullptr));
        return *this;
    }
    ~ScopedMenu() { Reset(); }
    void Reset(HMENU menu = nullptr) {
        if (menu_ != nullptr) ::DestroyMenu(menu_);
        menu_ = menu;
    }
    HMENU Get() const { return menu_; }

  private:
    HMENU menu_ = nullptr;
};

}  // namespace tarnby::win32
