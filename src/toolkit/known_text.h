// A control's text kept from one read to the next, for the controls that
// tell their window of every change to it: an edit box sends EN_CHANGE for
// typing, pasting, undoing and any WM_SETTEXT, its own program's or
// another's. Reading such a text again costs nothing until it changes; the
// clock reads the time fields every second while they almost never do.
#pragma once

#include "toolkit/layout.h"

#include <optional>
#include <string>
#include <utility>

namespace tavmoor::toolkit {

// Whether a control of this kind reports every change to its text, so that
// its text may be kept between reads.
bool reportsTextChanges(ControlKind kind);

class KnownText {
public:
    // The text as last read, as long as nothing has changed it since; else
    // nothing, and the text must be read.
    const std::optional<std::string>& known() const { return text_; }
    // The text just read.
    void remember(std::string text) { text_ = std::move(text); }
    // The text changed, or may have (the control reported a change, or the
    // program wrote it).
    void forget() { text_.reset(); }

private:
    std::optional<std::string> text_;
};

} // namespace tavmoor::toolkit
