// Window layouts as plain data: what the toolkit builds a window from.
// Places and sizes are pixels; texts are GBK bytes.
#pragma once

#include "toolkit/page_allocator.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavmoor::toolkit {

// A copy of an .ico file (the program icon's is some 100 KB), in pages of
// its own. A heap keeps the pages of a block it is given back committed
// (Windows' below its decommit threshold, Wine's always), so a copy freed
// into the heap would stay in the process's private memory for the whole
// run, and a copy is made again at each change of scale and each time the
// taskbar comes back. Dropped, this copy's pages go back to the system.
using IcoFile = std::vector<std::uint8_t, PageAllocator<std::uint8_t>>;

// Where an icon's .ico file comes from: each call makes a fresh copy of the
// file. Icons are made from such a copy, which is dropped as soon as they
// are made; an icon made again later (another display scale or small-icon
// size, the taskbar back) asks for a new one. So nothing holds the file
// while icons are only shown. Null: no file.
using IcoSource = IcoFile (*)();

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum class ControlKind { editBox, button, checkBox, groupBox, label, timer };

// The default GUI font (DEFAULT_GUI_FONT), or 宋体 with a 12-pixel character height.
enum class Font { defaultGui, songTi12 };

struct ControlLayout {
    ControlKind kind = ControlKind::label;
    std::string_view name; // GBK, unique within its window
    int left = 0;          // relative to the parent's client area
    int top = 0;
    int width = 0;
    int height = 0;
    std::string_view text;   // GBK
    std::string_view parent; // name of the group box it sits in; empty: the window
    bool visible = true;
    bool disabled = false;
    bool tabStop = false;
    int tabIndex = 0;
    std::optional<Rgb> textColour;       // none: black
    std::optional<Rgb> backgroundColour; // none: the kind's default (white edit, else button face)
    bool centred = false;
    Font font = Font::defaultGui;
    int period = 0; // timers only, in ms; above 0 starts the timer at creation
    // GBK; what a screen reader calls a control that shows no name of its
    // own (an edit box). Nothing on screen shows it.
    std::string_view spokenName;
};

struct MenuItemLayout {
    // What the program finds the item by, unique within its window; empty for
    // a separator. The caption is only shown, so it may change freely.
    std::string_view name;
    std::string_view caption; // GBK; "-" is a separator
    int level = 0;            // 0: top-level menu; 1: item of the menu before it
    bool visible = true;
    bool enabled = true;
    bool checked = false;
};

struct WindowLayout {
    std::string_view title; // GBK
    int width = 0;          // outer size, frame and title bar included
    int height = 0;
    bool visible = true; // shown when loaded
    bool alwaysOnTop = false;
    bool escCloses = false;
    bool enterMovesFocus = false;
    IcoSource icon = nullptr;                // null: the executable's DEFAULT_ICON
    std::span<const ControlLayout> controls; // layout order
    std::span<const MenuItemLayout> menu;    // layout order
};

} // namespace tavmoor::toolkit
