/*
 * Reads single registry values as text through the Registry interface and supplies the system
 * registry, which holds no keys. readRegistryValue opens the key, queries into a fixed buffer,
 * converts the bytes by their type and closes the key; with the system registry it ends at the
 * open step.
 */
#include "ui/platform/registry.h"

#include <algorithm>
#include <array>

#include <QString>

#include "model/cp932.h"

namespace morivane {

namespace {

class NoRegistry : public Registry {
public:
    long openKey(RegistryHandle, const std::string&, std::uint32_t, RegistryHandle*) override {
        return kRegistryNotFound;
    }
    long queryValue(RegistryHandle, const std::string&, std::uint32_t*, char*, std::uint32_t*) override {
        return kRegistryBadHandle;
    }
    long closeKey(RegistryHandle) override { return kRegistryBadHandle; }
};

}  // namespace

Registry& systemRegistry() {
    static NoRegistry registry;
    return registry;
}

bool readRegistryValue(Registry& registry, RegistryHandle root, std::string_view keyPath, std::string_view valueName,
                       QString& value) {
    RegistryHandle key = 0;
    // Closes even when the open failed, so a registry has to accept a handle of 0 here.
    const auto fail = [&] {
        value.clear();
        registry.closeKey(key);
        return false;
    };
    if (registry.openKey(root, std::string(keyPath), kKeyAccess, &key) != kRegistrySuccess) return fail();

    std::array<char, kRegistryValueBufferSize> buffer{};
    std::uint32_t size = kRegistryValueBufferSize;
    std::uint32_t type = 0;
    // A value longer than the buffer comes back as kRegistryMoreData and so counts as unreadable,
    // not as a shortened text.
    if (registry.queryValue(key, std::string(valueName), &type, buffer.data(), &size) != kRegistrySuccess)
        return fail();

    // A length past the buffer would read memory that is not the value's.
    std::size_t length = std::min<std::size_t>(size, buffer.size());
    // Only one NUL is dropped: the bytes 'A', 'B', 0 give length 2.
    if (length > 0 && buffer[length - 1] == '\0') --length;
    const std::string_view bytes(buffer.data(), length);

    if (type == kTextValue) {
        value = QString::fromStdString(cp932ToUtf8(bytes));
    } else if (type == kNumberValue) {
        // The trailing-NUL rule may have taken a zero high byte away; the
        // bytes left still give the number.
        std::uint32_t number = 0;
        // The bytes 0x10 0x27 give 16 + 39 * 256 = 10000; bytes past the fourth are ignored.
        for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size(), 4); ++i)
            number |= std::uint32_t(static_cast<unsigned char>(bytes[i])) << (8 * i);
        value = QString::number(number);
    }
    registry.closeKey(key);
    return true;
}

}  // namespace morivane
