// A registry for tests: keys and values given by the test, and a record of
// what the reader asked for and closed.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/platform/registry.h"

namespace morivane::test {

// Plays the registry from memory. Paths map to handles and values are stored under handle and
// name, so a reader has to open a key before it can query it. The three calls write to the public
// records before they decide on a result, which lets a test see failed attempts as well.
struct StoredValue {
    std::uint32_t type;
    std::string bytes;
};

class FakeRegistry : public Registry {
public:
    void add(const std::string& path, const std::string& name, StoredValue value) {
        RegistryHandle& h = keys_[path];
        // Zero means the path has no handle yet. The path is already in the map when its size is
        // read, so the first key gets 0x101 and the second 0x102.
        if (!h) h = RegistryHandle(0x100 + keys_.size());
        values_[{h, name}] = std::move(value);
    }
    // A key that opens but whose every query fails.
    void addEmptyKey(const std::string& path) {
        RegistryHandle& h = keys_[path];
        if (!h) h = RegistryHandle(0x100 + keys_.size());
    }

    long openKey(RegistryHandle root, const std::string& path, std::uint32_t access,
                 RegistryHandle* key) override {
        opened.push_back({root, access});
        if (root != kLocalMachine) return kRegistryBadHandle;
        auto it = keys_.find(path);
        if (it == keys_.end()) return kRegistryNotFound;
        *key = it->second;
        return kRegistrySuccess;
    }
    long queryValue(RegistryHandle key, const std::string& name, std::uint32_t* type, char* data,
                    std::uint32_t* size) override {
        sizesOffered.push_back(*size);
        // Looks at the buffer before anything is written to it, so `data` must point to at least
        // *size readable bytes.
        buffersClear.push_back(std::string(data, *size) == std::string(*size, '\0'));
        auto it = values_.find({key, name});
        if (it == values_.end()) return kRegistryNotFound;
        const StoredValue& v = it->second;
        *type = v.type;
        // A value that is too long leaves the buffer alone and reports the size it needs; one that
        // fits exactly goes through.
        if (v.bytes.size() > *size) {
            *size = std::uint32_t(v.bytes.size());
            return kRegistryMoreData;
        }
        std::memcpy(data, v.bytes.data(), v.bytes.size());
        *size = std::uint32_t(v.bytes.size());
        return kRegistrySuccess;
    }
    long closeKey(RegistryHandle key) override {
        // The handle is not checked, so closing a key that never opened is recorded too.
        closed.push_back(key);
        return kRegistrySuccess;
    }

    std::vector<std::pair<RegistryHandle, std::uint32_t>> opened;  // root, access
    std::vector<std::uint32_t> sizesOffered;
    std::vector<bool> buffersClear;
    std::vector<RegistryHandle> closed;

private:
    std::map<std::string, RegistryHandle> keys_;
    std::map<std::pair<RegistryHandle, std::string>, StoredValue> values_;
};

}  // namespace morivane::test
