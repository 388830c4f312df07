#include "toolkit/tray/tray_icon.h"

#include "toolkit/tray/tray.h"

#include <utility>
#include <vector>

namespace tavmoor::toolkit {

TrayIcon::~TrayIcon() {
    if (current_ != 0) {
        area_.destroyIcon(current_);
    }
}

void TrayIcon::set(IcoSource icoFile, std::string_view tooltip) {
    const int size = area_.iconSize();
    const IconHandle icon = makeIcon(icoFile);
    const IconHandle previous = current_;
    current_ = icon;
    icoFile_ = icon != 0 ? icoFile : nullptr;
    size_ = size;
    tooltip_ = trayTooltip(tooltip);
    if (previous != 0) {
        if (icon == 0) {
            stopRetries();
            area_.remove();
        } else if (!area_.modify(icon, tooltip_)) {
            // The icon is not there (a refused add, a taskbar that went away):
            // put it up instead.
            add();
        }
        area_.destroyIcon(previous);
    } else if (icon != 0) {
        add();
    }
}

void TrayIcon::sizeMayHaveChanged() {
    if (current_ != 0 && area_.iconSize() != size_) {
        set(icoFile_, tooltip_);
    }
}

// The taskbar may come back on another monitor, or at another scale: the
// icon is made again at the size the notification area shows icons at now.
// The shell is given the new handle before the old one is destroyed.
void TrayIcon::taskbarCreated() {
    if (current_ == 0) {
        return;
    }
    IconHandle previous = 0;
    if (const int size = area_.iconSize(); size != size_) {
        if (const IconHandle remade = makeIcon(icoFile_); remade != 0) {
            previous = std::exchange(current_, remade);
            size_ = size;
        }
    }
    // An add is refused for an icon that is still there; a modify tells.
    if (area_.add(current_, tooltip_) || area_.modify(current_, tooltip_)) {
        stopRetries();
    } else {
        startRetries();
    }
    if (previous != 0) {
        area_.destroyIcon(previous);
    }
}

void TrayIcon::retry() {
    if (current_ == 0 || retriesLeft_ == 0) {
        stopRetries();
        return;
    }
    --retriesLeft_;
    if (area_.add(current_, tooltip_)) {
        stopRetries();
    } else if (retriesLeft_ == 0) {
        area_.setRetryTimer(false);
    }
}

IconHandle TrayIcon::makeIcon(IcoSource icoFile) {
    if (icoFile == nullptr) {
        return 0;
    }
    const IcoFile file = icoFile();
    return area_.makeIcon(file);
}

// A refused add is tried again a little later, a limited number of times.
void TrayIcon::add() {
    if (area_.add(current_, tooltip_)) {
        stopRetries();
        return;
    }
    startRetries();
}

void TrayIcon::startRetries() {
    retriesLeft_ = kRetries;
    area_.setRetryTimer(true);
}

void TrayIcon::stopRetries() {
    if (retriesLeft_ > 0) {
        retriesLeft_ = 0;
        area_.setRetryTimer(false);
    }
}

} // namespace tavmoor::toolkit
