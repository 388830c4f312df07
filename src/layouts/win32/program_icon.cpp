// On Windows the program icon is carried once, as the executable's
// DEFAULT_ICON resource; each copy of the .ico file asked for is put
// together again from it, byte for byte the file the resource was made
// from: the header, the directory and the images back to back in its order.
#include "layouts/layouts.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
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

void put(std::vector<std::uint8_t>& out, const void* bytes, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    out.insert(out.end(), first, first + count);
}

// Empty when the executable carries no such resource.
std::vector<std::uint8_t> readIconFile() {
    const auto group = resource(L"DEFAULT_ICON", MAKEINTRESOURCEW(14)); // RT_GROUP_ICON
    if (group.size() < sizeof(GroupHeader)) {
        return {};
    }
    GroupHeader header{};
    std::memcpy(&header, group.data(), sizeof header);
    if (group.size() < sizeof header + header.count * sizeof(GroupEntry)) {
        return {};
    }
    std::vector<GroupEntry> entries(header.count);
    std::memcpy(entries.data(), group.data() + sizeof header, header.count * sizeof(GroupEntry));

    std::vector<std::uint8_t> file;
    put(file, &header, sizeof header);
    auto offset = static_cast<DWORD>(sizeof header + header.count * kFileEntryBytes);
    std::vector<std::span<const std::uint8_t>> images;
    for (const GroupEntry& entry : entries) {
        const auto image = resource(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3)); // RT_ICON
        images.push_back(image.first(std::min<std::size_t>(image.size(), entry.bytes)));
        const auto bytes = static_cast<DWORD>(images.back().size());
        put(file, &entry, offsetof(GroupEntry, bytes));
        put(file, &bytes, sizeof bytes);
        put(file, &offset, sizeof offset);
        offset += bytes;
    }
    // One block of the file's exact size: growing it image by image would
    // leave the copies it outgrew behind in the heap for the whole run.
    file.reserve(offset);
    for (const auto image : images) {
        put(file, image.data(), image.size());
    }
    return file;
}

} // namespace

std::vector<std::uint8_t> programIcon() { return readIconFile(); }

} // namespace tavmoor::layouts
