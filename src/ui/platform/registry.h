// A small registry layer with the open / query / close calls the about box
// reads the system information tool's location through. Linux has no such
// registry: the system one answers every key as not found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class QString;

namespace morivane {

using RegistryHandle = std::uint32_t;

inline constexpr RegistryHandle kLocalMachine = 0x80000002u;
// Query, set, create and enumerate sub-keys, notify, create links, read control.
inline constexpr std::uint32_t kKeyAccess = 0x2003Fu;

inline constexpr std::uint32_t kTextValue = 1;    // a NUL-terminated text
inline constexpr std::uint32_t kNumberValue = 4;  // a 32-bit number, low byte first

inline constexpr long kRegistrySuccess = 0;
inline constexpr long kRegistryNotFound = 2;
inline constexpr long kRegistryBadHandle = 6;
inline constexpr long kRegistryMoreData = 234;

// Key paths and value names are texts in the system code page (932).
class Registry {
public:
    virtual ~Registry() = default;
    // On success the opened key goes to *key.
    virtual long openKey(RegistryHandle root, const std::string& path, std::uint32_t access,
                         RegistryHandle* key) = 0;
    // *size is the buffer's size on entry and the value's length in bytes on
    // return (a text's terminating NUL included); kRegistryMoreData when the
    // value does not fit.
    virtual long queryValue(RegistryHandle key, const std::string& name, std::uint32_t* type,
                            char* data, std::uint32_t* size) = 0;
    virtual long closeKey(RegistryHandle key) = 0;
};

// The registry of this system.
Registry& systemRegistry();

inline constexpr std::uint32_t kRegistryValueBufferSize = 1024;

// Reads one value as text: a text value as it is, a number in decimal, any
// other type leaves value as passed. False (and value empty) when the key
// or the value cannot be read. The key is closed on every path, also when
// it could not be opened.
bool readRegistryValue(Registry& registry, RegistryHandle root, std::string_view keyPath, std::string_view valueName,
                       QString& value);

}  // namespace morivane
