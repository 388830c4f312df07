// Move-only owners of Win32 handles. Copying is deleted, so a handle can
// never be freed twice; put() hands an API the place to fill in a handle, so
// nothing takes ownership in two steps.
#pragma once

#include <windows.h>

#include <utility>

namespace tavmoor::base {

// The value that means "no handle": null for most kinds.
template <typename Handle>
struct NullIsEmpty {
    static Handle value() { return Handle{}; }
};

template <typename Handle, auto Free, typename Empty = NullIsEmpty<Handle>>
class Unique {
public:
    Unique() = default;
    explicit Unique(Handle handle) : handle_(handle) {}
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : handle_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    ~Unique() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Empty::value(); }
    Handle release() { return std::exchange(handle_, Empty::value()); }
    void reset(Handle handle = Empty::value()) {
        if (handle_ != Empty::value()) {
            Free(handle_);
        }
        handle_ = handle;
    }
    // Frees what it holds and answers where an API may write a new handle:
    // RegOpenKeyExW(..., key.put()).
    Handle* put() {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Empty::value();
};

inline void closeHandle(HANDLE handle) { CloseHandle(handle); }
inline void closeRegistryKey(HKEY key) { RegCloseKey(key); }

// CreateFileW answers INVALID_HANDLE_VALUE, not null, when it fails.
struct InvalidHandleIsEmpty {
    static HANDLE value() { return INVALID_HANDLE_VALUE; }
};

// Kernel objects whose failure value is null: processes, tokens, mutexes, events.
using UniqueHandle = Unique<HANDLE, closeHandle>;
using UniqueFile = Unique<HANDLE, closeHandle, InvalidHandleIsEmpty>;
using UniqueRegistryKey = Unique<HKEY, closeRegistryKey>;

} // namespace tavmoor::base
