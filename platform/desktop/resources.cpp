/*
 * Keeps one process-wide table of bitmap bytes, keyed by number or by name, which the Add
 * functions fill and the Find functions search.
 */
#include "platform/resources.h"

#include <map>
#include <string>
#include <variant>

namespace platform {
namespace {

using ResourceKey = std::variant<uint16_t, std::string>;

std::map<ResourceKey, std::span<const uint8_t>>& Table() {
    static std::map<ResourceKey, std::span<const uint8_t>> table;
    return table;
}

// Folds only ASCII capitals, so "Logo" and "LOGO" share an entry.
ResourceKey KeyOf(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

std::span<const uint8_t> Find(const ResourceKey& key) {
    const auto entry = Table().find(key);
    return entry == Table().end() ? std::span<const uint8_t>() : entry->second;
}

}  // namespace

// The table holds the span, not a copy: the bytes must outlive every use. Adding a key again
// replaces its span.
void AddBitmapResource(uint16_t id, std::span<const uint8_t> bytes) { Table()[id] = bytes; }

void AddBitmapResource(std::string_view name, std::span<const uint8_t> bytes) { Table()[KeyOf(name)] = bytes; }

std::span<const uint8_t> FindBitmapResource(uint16_t id) { return Find(id); }

std::span<const uint8_t> FindBitmapResource(std::string_view name) { return Find(KeyOf(name)); }

}  // namespace platform
