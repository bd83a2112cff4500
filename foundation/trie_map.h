// A map from ids or texts to objects: a 16-way trie that takes two steps for each byte of the key, however many keys
// there are. ZTrieMap<View*> borrows its values and ZTrieMap<std::unique_ptr<ZString>> owns them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZTools {

template <typename Pointer>
class ZTrieMap {
public:
    using Value = typename std::pointer_traits<Pointer>::element_type;

    // Replaces the key's value; a null value empties the key. A text ends at its first zero byte, and the empty text
    // is no key.
    void Insert(int32_t id, Pointer value) { Store(BytesOf(id), std::move(value)); }
    void Insert(std::string_view text, Pointer value) { Store(BytesOf(text), std::move(value)); }

    // Null when nothing is stored under the key.
    Value* Find(int32_t id) const { return Load(BytesOf(id)); }
    Value* Find(std::string_view text) const { return Load(BytesOf(text)); }

    void Clear() { nodes_.clear(); }

private:
    // Nodes name each other by index, so that freeing a long key needs no recursion. The root is no node's child.
    static constexpr uint32_t kRoot = 0;
    static constexpr uint32_t kNoChild = kRoot;

    struct ZTrieMapNode {
        Pointer value{};
        std::array<uint32_t, 16> children{};
    };

    static std::string_view BytesOf(std::string_view text) { return text.substr(0, text.find('\0')); }
    static std::string BytesOf(int32_t id) { return {char(id), char(id >> 8), char(id >> 16), char(id >> 24)}; }
    static std::array<int, 2> NibblesOf(unsigned char byte) { return {byte >> 4, byte & 15}; }

    void Store(std::string_view key, Pointer value) {
        if (key.empty()) return;
        if (nodes_.empty()) nodes_.emplace_back();
        uint32_t node = kRoot;
        for (char byte : key) {
            for (int nibble : NibblesOf(byte)) {
                if (nodes_[node].children[nibble] == kNoChild) {
                    nodes_.emplace_back();
                    nodes_[node].children[nibble] = static_cast<uint32_t>(nodes_.size() - 1);
                }
                node = nodes_[node].children[nibble];
            }
        }
        nodes_[node].value = std::move(value);
    }

    Value* Load(std::string_view key) const {
        if (nodes_.empty()) return nullptr;
        uint32_t node = kRoot;
        for (char byte : key) {
            for (int nibble : NibblesOf(byte)) {
                node = nodes_[node].children[nibble];
                if (node == kNoChild) return nullptr;
            }
        }
        return std::to_address(nodes_[node].value);
    }

    std::vector<ZTrieMapNode> nodes_;
};

}  // namespace ZTools
