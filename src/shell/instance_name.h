// One running copy per executable and session: the name of the guard a copy
// holds while it runs, derived from where its executable lies.
#pragma once

#include <string>
#include <string_view>

namespace tavmoor::shell {

// The path as it is compared between copies: without the "\\?\" (or
// "\\?\UNC\") prefix of a final path, with forward slashes as backslashes.
// Case is folded by the caller, as Windows folds it for file names.
std::wstring comparablePath(std::wstring_view path);

// The session-local name of the guard for an executable at `path`: the same
// for every spelling of one path that comparablePath makes equal, and short
// enough for any path, however long.
std::wstring instanceGuardName(std::wstring_view path);

} // namespace tavmoor::shell
