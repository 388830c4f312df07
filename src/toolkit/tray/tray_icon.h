// One window's icon in the notification area: which shell request each
// change makes, who owns the icon handle, and how a refused add or a
// restarted taskbar gets the icon back. Plain logic over NotifyArea, so the
// order of requests can be checked without a shell.
#pragma once

#include "toolkit/toolkit.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavmoor::toolkit {

// An icon handle as the tray sees it; 0 is none.
using IconHandle = std::uintptr_t;

// The shell's notification area for one window's icon, and the handles and
// the retry timer behind it. Each request answers whether the shell took it.
class NotifyArea {
public:
    virtual ~NotifyArea() = default;
    // The icon made from .ico bytes at iconSize(); 0 for empty or unusable bytes.
    virtual IconHandle makeIcon(Bytes icoFile) = 0;
    // The size the notification area shows icons at now: it follows the
    // display scale and the system's small-icon size.
    virtual int iconSize() const = 0;
    virtual void destroyIcon(IconHandle icon) = 0;
    virtual bool add(IconHandle icon, std::string_view tooltip) = 0;
    virtual bool modify(IconHandle icon, std::string_view tooltip) = 0;
    virtual bool remove() = 0;
    // Starts (or keeps running) or stops the timer that calls TrayIcon::retry.
    virtual void setRetryTimer(bool running) = 0;
};

class TrayIcon {
public:
    // How often, and how many times, a refused add is tried again: about a
    // minute, enough for a taskbar that starts late at sign-in.
    static constexpr int kRetryMilliseconds = 5000;
    static constexpr int kRetries = 12;

    explicit TrayIcon(NotifyArea& area) : area_(area) {}
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    // Destroys the handle it holds; the shell is not asked.
    ~TrayIcon();

    // Shows the icon made from the source's file with the tooltip (cut to 62
    // bytes): a modify when an icon is shown, else an add; without an icon
    // (no source, or unusable bytes) it removes the one shown. The previous
    // handle is destroyed each time; the new one is recorded even when the
    // shell refused it. The file is dropped once the icon is made; the
    // source is kept to make the icon again at another size.
    void set(IcoSource icoFile, std::string_view tooltip);
    // The display scale or the system's small-icon size may have changed: an
    // icon shown at another size than the one asked for now is made again
    // from a fresh copy of its file at the new size, and changed in place.
    void sizeMayHaveChanged();
    // The taskbar was (re)created, and every icon with it: add ours again,
    // made anew from a fresh copy of its file when the notification area's
    // icon size is not the one it was made at (the taskbar came back on
    // another monitor or at another scale).
    void taskbarCreated();
    // The retry timer: add a refused icon again, for a limited number of times.
    void retry();

    IconHandle current() const { return current_; }
    bool retrying() const { return retriesLeft_ > 0; }

private:
    // The icon from a fresh copy of the source's file, dropped once it is made.
    IconHandle makeIcon(IcoSource icoFile);
    void add();
    void startRetries();
    void stopRetries();

    NotifyArea& area_;
    IconHandle current_ = 0;
    IcoSource icoFile_ = nullptr;
    int size_ = 0; // the size current_ was made at
    std::string tooltip_;
    int retriesLeft_ = 0;
};

} // namespace tavmoor::toolkit
