// The save of both files through a journal of files beside them, and its
// settling at start.
#include "schedule/settings_journal.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavmoor::schedule {

using services::FileState;
using services::HeldFile;
using services::Services;

namespace {

// The parts of one save's journal, each a file named "<file>.<process>.<part>".
enum class Part { newHour, newMinute, commit, undo, rollback };

struct PartName {
    Part part;
    std::string_view file;
    std::string_view suffix;
};

constexpr PartName kParts[] = {
    {Part::newHour, kHourFile, "tmp"}, {Part::newMinute, kMinuteFile, "tmp"},   {Part::commit, kHourFile, "commit"},
    {Part::undo, kHourFile, "undo"},   {Part::rollback, kHourFile, "rollback"},
};

std::string decimal(unsigned long value) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + value % 10));
        value /= 10;
    } while (value != 0);
    return digits;
}

// One save's files, by the process that wrote them (its decimal id).
class Journal {
public:
    explicit Journal(std::string process) : process_(std::move(process)) {}

    std::string name(Part part) const {
        for (const auto& p : kParts) {
            if (p.part == part) {
                return std::string{p.file} + "." + process_ + "." + std::string{p.suffix};
            }
        }
        return {};
    }

private:
    std::string process_;
};

// The journal part a file name is, with its process; nothing for any other
// name, however alike ("1.txt.12.tmp.bak", "1.txt.x.tmp", "1.TXT.12.TMP").
struct Found {
    std::string process;
    Part part;
};

std::optional<Found> journalPart(std::string_view name) {
    for (const auto& p : kParts) {
        const std::string head = std::string{p.file} + ".";
        const std::string tail = "." + std::string{p.suffix};
        if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head ||
            name.substr(name.size() - tail.size()) != tail) {
            continue;
        }
        const std::string_view process = name.substr(head.size(), name.size() - head.size() - tail.size());
        constexpr std::size_t kMostDigits = 10; // a 32-bit process id
        bool digits = process.size() <= kMostDigits;
        for (const char c : process) {
            digits = digits && c >= '0' && c <= '9';
        }
        if (digits) {
            return Found{std::string{process}, p.part};
        }
    }
    return std::nullopt;
}

// The old hour goes back after the new one took its place and the minute
// was refused. The commit is turned round only once the old bytes are on
// disk; until then a crash leaves the new pair to the next start.
bool putOldHourBack(Services& services, const Journal& journal, HeldFile& commit, const std::string& oldHour) {
    HeldFile undo{services, services.createFileBeside(journal.name(Part::undo), oldHour)};
    if (!undo) {
        services.removeFileBeside(journal.name(Part::undo));
        return false;
    }
    if (!services.moveFileBeside(journal.name(Part::commit), journal.name(Part::rollback))) {
        undo.close();
        services.removeFileBeside(journal.name(Part::undo));
        return false;
    }
    undo.close();
    if (!services.moveFileBeside(journal.name(Part::undo), kHourFile)) {
        return false;
    }
    services.removeFileBeside(journal.name(Part::newMinute));
    commit.close();
    services.removeFileBeside(journal.name(Part::rollback));
    return true;
}

// Before the commit: nothing was replaced. The journal goes, its commit
// first; while that stays, so do the new files, for the next start to
// finish the save whole.
void dropUncommitted(Services& services, const Journal& journal, HeldFile& commit) {
    commit.close();
    if (!services.removeFileBeside(journal.name(Part::commit))) {
        return;
    }
    services.removeFileBeside(journal.name(Part::newHour));
    services.removeFileBeside(journal.name(Part::newMinute));
}

// The parts a process's files hold, as found beside the executable.
using Parts = std::map<Part, std::string>;

bool anyInUse(Services& services, const Parts& parts) {
    for (const auto& [part, name] : parts) {
        if (services.fileInUse(name)) {
            return true;
        }
    }
    return false;
}

// The files' names of the parts moved into place, in order, then the
// parts removed; false when a move is refused (the journal stays whole for
// the next start).
bool moveThenRemove(Services& services, const Parts& parts, const std::vector<std::pair<Part, std::string_view>>& moves,
                    Part marker) {
    for (const auto& [part, target] : moves) {
        const auto found = parts.find(part);
        if (found != parts.end() && !services.moveFileBeside(found->second, target)) {
            return false;
        }
    }
    for (const auto& [part, name] : parts) {
        if (part != marker) {
            services.removeFileBeside(name);
        }
    }
    const auto found = parts.find(marker);
    if (found != parts.end()) {
        services.removeFileBeside(found->second);
    }
    return true;
}

// One process's journal, its process gone: committed, the new files take
// their place (those already moved are gone); turned round, the old hour
// goes back (the minute was never replaced); neither, nothing was replaced
// and every file of it goes.
bool settle(Services& services, const Parts& parts) {
    if (parts.contains(Part::commit)) {
        return moveThenRemove(services, parts, {{Part::newHour, kHourFile}, {Part::newMinute, kMinuteFile}},
                              Part::commit);
    }
    if (parts.contains(Part::rollback)) {
        return moveThenRemove(services, parts, {{Part::undo, kHourFile}}, Part::rollback);
    }
    return moveThenRemove(services, parts, {}, Part::commit);
}

} // namespace

bool saveBothOrNeither(Services& services, std::string_view hour, std::string_view minute) {
    // The old hour is what goes back if the minute is refused: when it
    // cannot be read, nothing is written. A missing file goes back empty,
    // which reads the same.
    const services::FileRead oldHour = services.readFileBeside(kHourFile);
    if (oldHour.state == FileState::refused) {
        return false;
    }
    const Journal journal{decimal(services.processId())};
    HeldFile newHour{services, services.createFileBeside(journal.name(Part::newHour), hour)};
    HeldFile newMinute{services, newHour ? services.createFileBeside(journal.name(Part::newMinute), minute) : 0};
    // Both new files whole on disk: the commit.
    HeldFile commit{services, newMinute ? services.createFileBeside(journal.name(Part::commit), {}) : 0};
    newHour.close();
    newMinute.close();
    if (!commit) {
        dropUncommitted(services, journal, commit);
        return false;
    }
    if (!services.moveFileBeside(journal.name(Part::newHour), kHourFile)) {
        dropUncommitted(services, journal, commit);
        return false;
    }
    if (!services.moveFileBeside(journal.name(Part::newMinute), kMinuteFile)) {
        putOldHourBack(services, journal, commit, oldHour.bytes);
        return false;
    }
    commit.close();
    services.removeFileBeside(journal.name(Part::commit));
    return true;
}

bool settleInterruptedSaves(Services& services) {
    std::map<std::string, Parts> journals;
    for (const std::string_view file : {kHourFile, kMinuteFile}) {
        for (const auto& name : services.filesBeside(std::string{file} + ".")) {
            if (const auto found = journalPart(name)) {
                journals[found->process][found->part] = name;
            }
        }
    }
    bool settled = true;
    for (const auto& [process, parts] : journals) {
        if (anyInUse(services, parts)) {
            // A running copy's save: its files are its own. Until it ends,
            // a committed one may have replaced one file only.
            settled = settled && !parts.contains(Part::commit) && !parts.contains(Part::rollback);
            continue;
        }
        settled = settle(services, parts) && settled;
    }
    return settled;
}

} // namespace tavmoor::schedule
