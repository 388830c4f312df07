#include "toolkit/known_text.h"

namespace tavmoor::toolkit {

// Labels, buttons and check boxes change only when written, and say
// nothing when another program writes them; a timer has no text.
bool reportsTextChanges(ControlKind kind) { return kind == ControlKind::editBox; }

} // namespace tavmoor::toolkit
