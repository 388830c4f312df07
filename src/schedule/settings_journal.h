// Saving the shutdown time's two files so that, whatever happens between any
// two steps on disk (a crash, a power loss, a file refused), "1.txt" and
// "2.txt" hold the pair saved before or the pair saved now, never one of each.
//
// A save by process P works beside the files with names of its own:
//   1.txt.P.tmp, 2.txt.P.tmp  the new hour and minute, flushed before the commit
//   1.txt.P.commit            the commit: from here the new pair wins
//   1.txt.P.undo              the old hour, to put back when 2.txt is refused
//   1.txt.P.rollback          the commit turned round: the old pair wins
// and holds each open while it works, so another copy of the program (under
// another name in the same folder) leaves them alone. At start, before the
// fields are loaded, a save that a crash interrupted is finished or dropped
// by what its files say, and its other files are removed.
#pragma once

#include "services/services.h"

#include <string_view>

namespace tavmoor::schedule {

inline constexpr std::string_view kHourFile = "1.txt";
inline constexpr std::string_view kMinuteFile = "2.txt";

// Replaces both files with `hour` and `minute`; true when both hold them.
// When the old hour cannot be read (other than not being there) nothing is
// written. On false the files hold the old pair, or, when even putting the
// old hour back is refused, a journal that the next start finishes.
bool saveBothOrNeither(services::Services& services, std::string_view hour, std::string_view minute);

// Finishes or drops every save whose process is gone, and removes its files.
// False when a save could not be settled (a file refused, or a running
// copy in the middle of its commit): the two files may then disagree.
bool settleInterruptedSaves(services::Services& services);

} // namespace tavmoor::schedule
