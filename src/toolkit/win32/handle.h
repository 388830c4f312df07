// Move-only owners of the handles of windows, menus, icons and GDI objects,
// and the scopes of painting.
#pragma once

#include "base/win32/unique.h"

#include <windows.h>

namespace tavmoor::toolkit::win32 {

using base::Unique;

inline void freeGdiObject(HGDIOBJ object) { DeleteObject(object); }
inline void freeIcon(HICON icon) { DestroyIcon(icon); }
inline void freeMenu(HMENU menu) { DestroyMenu(menu); }
inline void freeWindow(HWND window) { DestroyWindow(window); }

using UniqueFont = Unique<HFONT, freeGdiObject>;
using UniqueBrush = Unique<HBRUSH, freeGdiObject>;
using UniqueIcon = Unique<HICON, freeIcon>;
using UniqueMenu = Unique<HMENU, freeMenu>;
using UniqueWindow = Unique<HWND, freeWindow>;

// Selects a GDI object into a device context for a scope, then restores the previous one.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;
    ~SelectGuard() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint/EndPaint for a scope.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(window_, &paint_); }
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

} // namespace tavmoor::toolkit::win32
