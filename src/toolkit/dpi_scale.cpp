/*
 * Scales 96-DPI layout lengths to a screen's DPI with integer rounding, and rebuilds a window's
 * outer size from its scaled client area and the frame at that DPI.
 */
#include "toolkit/dpi_scale.h"

#include <cstdint>

namespace tavmoor::toolkit {

int scaled(int length, int dpi) {
    const std::int64_t product = std::int64_t{length} * dpi;
    const std::int64_t half = kLayoutDpi / 2;
    // At 144 DPI, a length of -5 gives -720, minus 48 is -768, divided by 96 is -8.
    const std::int64_t rounded = product >= 0 ? (product + half) / kLayoutDpi : (product - half) / kLayoutDpi;
    return static_cast<int>(rounded);
}

int lineWidth(int dpi) {
    constexpr int kUpToOnePixel = kLayoutDpi * 3 / 2; // 150 %
    return dpi <= kUpToOnePixel ? 1 : scaled(1, dpi);
}

Size outerSizeAt(Size layoutOuter, Size frameAt96, Size frameAtDpi, int dpi) {
    const Size client{layoutOuter.width - frameAt96.width, layoutOuter.height - frameAt96.height};
    return {scaled(client.width, dpi) + frameAtDpi.width, scaled(client.height, dpi) + frameAtDpi.height};
}

} // namespace tavmoor::toolkit
