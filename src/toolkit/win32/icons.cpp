#include "toolkit/win32/icons.h"

#include "base/win32/debug_trace.h"
#include "toolkit/ico.h"
#include "toolkit/tray/tray.h"

namespace tavmoor::toolkit::win32 {

UniqueIcon iconFromIcoFile(Bytes file, int size) {
    const auto images = parseIco(file);
    const IcoImage* image = chooseWindowImage(images, size);
    if (image == nullptr) {
        return {};
    }
    // CreateIconFromResourceEx wants a non-const buffer although it only reads it.
    auto* data = const_cast<PBYTE>(image->data.data());
    return UniqueIcon(CreateIconFromResourceEx(data, static_cast<DWORD>(image->data.size()), TRUE, 0x00030000, size,
                                               size, LR_DEFAULTCOLOR));
}

namespace {

// The image at the size its header gives; should that fail, the older call,
// which is not tried for 16-bit images.
HICON iconFromImage(const TrayImage& image) {
    if (image.data.empty()) {
        return nullptr;
    }
    auto* data = const_cast<PBYTE>(image.data.data());
    const auto size = static_cast<DWORD>(image.data.size());
    HICON icon = CreateIconFromResourceEx(data, size, TRUE, 0x00030000, image.width, image.height, LR_DEFAULTCOLOR);
    if (icon == nullptr && image.bitCount != 16) {
        icon = CreateIconFromResource(data, size, TRUE, 0x00030000);
    }
    return icon;
}

} // namespace

UniqueIcon trayIconFromIcoFile(Bytes file) {
    for (const int width : kTrayWidths) {
        if (const auto image = trayImage(file, width)) {
            if (HICON icon = iconFromImage(*image)) {
                return UniqueIcon(icon);
            }
        }
    }
    return {};
}

UniqueIcon defaultIcon(HINSTANCE instance, int size) {
    UniqueIcon icon(static_cast<HICON>(LoadImageW(instance, L"DEFAULT_ICON", IMAGE_ICON, size, size, 0)));
    if (!icon) {
        base::traceLastError("LoadImageW", "program icon");
    }
    return icon;
}

} // namespace tavmoor::toolkit::win32
