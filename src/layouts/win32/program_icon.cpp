// On Windows the program icon is carried once, as the executable's
// DEFAULT_ICON resource; each copy of the .ico file asked for is put
// together again from it, byte for byte the file the resource was made
// from: the header, the directory and the images back to back in its order.
#include "layouts/layouts.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace tavmoor::layouts {
namespace {

#pragma pack(push, 2)
// An icon group resource: the .ico header with 14-byte entries that name an
// RT_ICON resource instead of giving the image's offset.
struct GroupEntry {
    BYTE width;
    BYTE height;
    BYTE colourCount;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved;
    WORD type;
    WORD count;
};
#pragma pack(pop)

constexpr std::size_t kFileEntryBytes = 16;

std::span<const std::uint8_t> resource(const wchar_t* name, const wchar_t* type) {
    HRSRC found = FindResourceW(nullptr, name, type);
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    return {static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, found)};
}

struct IconGroup {
    GroupHeader header{};
    std::vector<GroupEntry> entries;
};

// None when the executable carries no such resource.
std::optional<IconGroup> iconGroup() {
    const auto group = resource(L"DEFAULT_ICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    IconGroup read;
    if (group.size() < sizeof read.header) {
        return std::nullopt;
    }
    std::memcpy(&read.header, group.data(), sizeof read.header);
    if (group.size() < sizeof read.header + read.header.count * sizeof(GroupEntry)) {
        return std::nullopt;
    }
    read.entries.resize(read.header.count);
    std::memcpy(read.entries.data(), group.data() + sizeof read.header, read.header.count * sizeof(GroupEntry));
    return read;
}

// Each entry's image, cut to the size the entry gives.
std::vector<std::span<const std::uint8_t>> groupImages(const std::vector<GroupEntry>& entries) {
    std::vector<std::span<const std::uint8_t>> images;
    for (const GroupEntry& entry : entries) {
        const auto image = resource(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3)); // RT_ICON
        images.push_back(image.first(std::min<std::size_t>(image.size(), entry.bytes)));
    }
    return images;
}

void put(toolkit::IcoFile& out, const void* bytes, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    out.insert(out.end(), first, first + count);
}

toolkit::IcoFile icoFile(const IconGroup& group, const std::vector<std::span<const std::uint8_t>>& images) {
    auto offset = static_cast<DWORD>(sizeof group.header + group.entries.size() * kFileEntryBytes);
    std::size_t fileSize = offset;
    for (const auto image : images) {
        fileSize += image.size();
    }
    // One block of the file's exact size, asked for once: each block is
    // pages of its own, and growing it would ask for more of them.
    toolkit::IcoFile file;
    file.reserve(fileSize);
    put(file, &group.header, sizeof group.header);
    for (std::size_t i = 0; i < group.entries.size(); ++i) {
        const auto bytes = static_cast<DWORD>(images[i].size());
        put(file, &group.entries[i], offsetof(GroupEntry, bytes));
        put(file, &bytes, sizeof bytes);
        put(file, &offset, sizeof offset);
        offset += bytes;
    }
    for (const auto image : images) {
        put(file, image.data(), image.size());
    }
    return file;
}

} // namespace

// Empty when the executable carries no icon group.
toolkit::IcoFile programIcon() {
    const std::optional<IconGroup> group = iconGroup();
    return group ? icoFile(*group, groupImages(group->entries)) : toolkit::IcoFile{};
}

} // namespace tavmoor::layouts
