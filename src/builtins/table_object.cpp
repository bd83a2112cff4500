#include "builtins/table_object.h"

#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

#include "builtins/string_object.h"
#include "zilapi.h"

// Stands for the first `depth` nibbles of its key, with which all keys below it begin. The key follows the record.
struct ZILTableNode {
    using Children = std::array<ZILTableNode*, 16>;

    union {
        void* value = nullptr;
        ZILHandle* handle;
    };
    Children* children = nullptr;  // by the nibble at `depth`; a leaf has none
    uint32_t depth = 0;

    char* Key() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

using Node = ZILTableNode;

// Removing keys prunes the table when more nodes than this, and than there are values, have been vacated.
constexpr int32_t kMinVacatedToPrune = 64;

// A small trie is as quick as a hash. In a large one, this many slots keep most keys from displacing each other.
constexpr int32_t kMinCountForRecent = 16;
constexpr size_t kRecentSlotsPerValue = 4;
constexpr size_t kMaxRecentSlots = 1 << 22;

uint32_t DepthOf(const char* key) { return static_cast<uint32_t>(std::strlen(key)) * 2; }

unsigned NibbleAt(const char* key, uint32_t depth) {
    const unsigned byte = static_cast<unsigned char>(key[depth / 2]);
    return depth % 2 == 0 ? byte >> 4 : byte & 0xf;
}

Node* NewNode(ZILState* state, const char* key, uint32_t depth) {
    const size_t length = (size_t{depth} + 1) / 2;
    Node* node = zarvel::NewRecord<Node>(state, length + 1);
    node->depth = depth;
    *std::copy_n(key, length, node->Key()) = '\0';
    return node;
}

void FreeNode(ZILState* state, Node* node) {
    if (node->children) zarvel::Free(state, node->children);
    zarvel::Free(state, node);
}

Node*& ChildSlot(ZILState* state, Node* parent, const char* key) {
    if (!parent->children) {
        parent->children = zarvel::NewRecord<Node::Children>(state);
        parent->children->fill(nullptr);
    }
    return (*parent->children)[NibbleAt(key, parent->depth)];
}

// Up to eight bytes from either end of a key: all of a short one, and enough to tell most others apart.
struct KeyEnds {
    static constexpr size_t kLongestCovered = 16;

    explicit KeyEnds(std::string_view key) {
        if (key.size() >= sizeof(uint64_t)) {
            Read<uint64_t>(key);
        } else if (key.size() >= sizeof(uint32_t)) {
            Read<uint32_t>(key);
        } else if (key.size() >= sizeof(uint16_t)) {
            Read<uint16_t>(key);
        } else if (!key.empty()) {
            Read<uint8_t>(key);
        }
    }

    template <class Word>
    void Read(std::string_view key) {
        Word words[2];
        std::memcpy(&words[0], key.data(), sizeof(Word));
        std::memcpy(&words[1], key.data() + key.size() - sizeof(Word), sizeof(Word));
        first = words[0];
        last = words[1];
    }

    uint32_t Hash() const {
        constexpr uint64_t kFactor = 0x9e3779b97f4a7c15;
        const uint64_t mixed = first * kFactor + last;
        return static_cast<uint32_t>((mixed ^ mixed >> 32) * kFactor >> 32);
    }

    bool operator==(const KeyEnds&) const = default;

    uint64_t first = 0;
    uint64_t last = 0;
};

bool HasKey(Node* node, std::string_view key) {
    if (!node || node->depth != key.size() * 2) return false;
    const std::string_view own(node->Key(), key.size());
    return key.size() <= KeyEnds::kLongestCovered ? KeyEnds(own) == KeyEnds(key) : own == key;
}

// Looks only at the nibbles where the trie forks, and compares the whole key once.
[[gnu::noinline]] Node* Descend(const ZILTable* table, const char* text) {
    const std::string_view key = text;
    Node* node = table->root;
    while (node && node->depth < key.size() * 2) {
        node = node->children ? (*node->children)[NibbleAt(key.data(), node->depth)] : nullptr;
    }
    return HasKey(node, key) ? node : nullptr;
}

// The text is terminated, and its first zero byte ends the key.
Node* Find(const ZILTable* table, std::string_view text) {
    if (!table->recent) return Descend(table, text.data());
    // Two neighbouring slots, the last found first, so that two keys with one hash do not displace each other.
    Node** pair = table->recent + (KeyEnds(text).Hash() & (table->recent_size - 2));
    if (HasKey(pair[0], text)) return pair[0];
    if (HasKey(pair[1], text)) {
        std::swap(pair[0], pair[1]);
        return pair[0];
    }
    Node* node = Descend(table, text.data());
    if (node) pair[1] = std::exchange(pair[0], node);
    return node;
}

void ForgetRecent(ZILTable* table) {
    if (table->recent) zarvel::Free(table->owner, std::exchange(table->recent, nullptr));
    table->recent_size = 0;
}

void FitRecent(ZILTable* table) {
    const size_t wanted = std::min<size_t>(table->count * kRecentSlotsPerValue, kMaxRecentSlots);
    if (table->count < kMinCountForRecent || wanted <= table->recent_size) return;
    ForgetRecent(table);
    const size_t size = std::bit_ceil(wanted);
    table->recent = static_cast<Node**>(zarvel::Allocate(table->owner, size * sizeof(Node*)));
    table->recent_size = static_cast<uint32_t>(size);
    std::fill_n(table->recent, size, nullptr);
}

// Puts a node for the first `depth` nibbles above the one in the slot.
void Fork(ZILState* state, Node*& slot, uint32_t depth) {
    const auto free = [state](Node* node) { FreeNode(state, node); };
    std::unique_ptr<Node, decltype(free)> fork(NewNode(state, slot->Key(), depth), free);
    ChildSlot(state, fork.get(), slot->Key()) = slot;
    slot = fork.release();
}

Node* FindOrAdd(ZILTable* table, const char* key) {
    if (Node* node = Find(table, key)) return node;
    FitRecent(table);
    const uint32_t depth = DepthOf(key);
    uint32_t matched = 0;
    Node** slot = &table->root;
    for (; *slot; slot = &ChildSlot(table->owner, *slot, key)) {
        const uint32_t limit = std::min(depth, (*slot)->depth);
        while (matched < limit && NibbleAt(key, matched) == NibbleAt((*slot)->Key(), matched)) ++matched;
        if (matched < (*slot)->depth) Fork(table->owner, *slot, matched);
        if (matched == depth) return *slot;
    }
    return *slot = NewNode(table->owner, key, depth);
}

void Dispose(const ZILTable* table, void* value) {
    if (!value) return;
    if (table->mode == ZILTableMode::Handles) NTLFreeHandle(table->owner, static_cast<ZILHandle*>(value));
    if (table->mode == ZILTableMode::Owned && table->destroy) table->destroy(value);
}

void Remove(ZILTable* table, const char* key) {
    Node* node = Find(table, key);
    if (!node || !node->value) return;
    --table->count;
    ++table->vacated;
    Dispose(table, std::exchange(node->value, nullptr));
    if (table->vacated > std::max(table->count, kMinVacatedToPrune)) ZILTable_Prune(table);
}

// The slots of all nodes. Those with the parents last are the ones with the parents first, mirrored.
template <class Slot>
std::vector<Slot*> SlotsFrom(Slot* root, ZILTableOrder order) {
    std::vector<Slot*> slots;
    std::vector<Slot*> pending;
    if (*root) pending.push_back(root);
    while (!pending.empty()) {
        const Node* node = *slots.emplace_back(pending.back());
        pending.pop_back();
        if (!node->children) continue;
        const auto siblings = static_cast<ptrdiff_t>(pending.size());
        for (Node*& child : *node->children) {
            if (child) pending.push_back(&child);
        }
        if (order == ZILTableOrder::PrefixFirst) std::reverse(pending.begin() + siblings, pending.end());
    }
    if (order == ZILTableOrder::PrefixLast) std::reverse(slots.begin(), slots.end());
    return slots;
}

// A node without a value that is no fork gives way to its only child, or to nothing.
bool Bypass(ZILState* state, Node*& slot) {
    if (slot->value) return false;
    Node* only_child = nullptr;
    for (Node* child : slot->children ? *slot->children : Node::Children()) {
        if (child && std::exchange(only_child, child)) return false;
    }
    FreeNode(state, std::exchange(slot, only_child));
    return true;
}

}  // namespace

ZILTable* ZILTable_New(ZILState* state) {
    auto* table = zarvel::NewRecord<ZILTable>(state);
    table->owner = state;
    return table;
}

void ZILTable_Delete(ZILTable* table) {
    ZILTable_Free(table);
    zarvel::Free(table->owner, table);
}

// Must not allocate, so the nodes that wait are chained through their emptied value slots.
void ZILTable_Free(ZILTable* table) {
    Node* waiting = nullptr;
    const auto enqueue = [&](Node* node) {
        if (node) Dispose(table, std::exchange(node->value, std::exchange(waiting, node)));
    };
    ForgetRecent(table);
    table->count = table->vacated = 0;
    enqueue(std::exchange(table->root, nullptr));
    while (waiting) {
        Node* node = std::exchange(waiting, static_cast<Node*>(waiting->value));
        if (node->children) std::for_each(node->children->begin(), node->children->end(), enqueue);
        FreeNode(table->owner, node);
    }
}

void* ZILTable_Get(const char* key, const ZILTable* table) {
    const Node* node = key ? Find(table, key) : nullptr;
    if (node && node->value) return node->value;
    return table->mode == ZILTableMode::Handles ? table->owner->null_handle : nullptr;
}

[[gnu::flatten]] ZILHandle** ZILTable_Slot(const ZILTable* table, const ZILString* key) {
    Node* node = Find(table, key->View());
    return node && node->value ? &node->handle : nullptr;
}

void ZILTable_Set(ZILTable* table, const char* key, void* value) {
    if (!key || *key == '\0') return;
    auto* handle = table->mode == ZILTableMode::Handles ? static_cast<ZILHandle*>(value) : nullptr;
    if (!value || (handle && handle->IsNull())) return Remove(table, key);
    Node* node = FindOrAdd(table, key);
    if (handle) {
        zarvel::AddRef(handle);
    } else if (node->value == value) {
        return;
    }
    if (!node->value) ++table->count;
    Dispose(table, std::exchange(node->value, value));
}

int ZILTable_Prune(ZILTable* table) {
    if (table->vacated == 0) return 0;
    if (table->recent) std::fill_n(table->recent, table->recent_size, nullptr);
    int freed = 0;
    for (Node** slot : SlotsFrom(&table->root, ZILTableOrder::PrefixLast)) freed += Bypass(table->owner, *slot);
    table->vacated = 0;
    return freed;
}

void ZILTable_CopyTrie(ZILTable* destination, const ZILTable* source, zarvel::ValueTransfer transfer) {
    ZILTable_ForEach(source, [&](const char* key, ZILHandle* value) {
        ZILTable_Set(destination, key, transfer(destination->owner, value).Get());
    });
}

ZILError ZILTable_Mark(ZILState* state, const ZILTable* table) {
    for (const ZILTableEntry& entry : ZILTable_Entries(table, ZILTableOrder::PrefixLast)) {
        if (const ZILError error = ZILMarkHandle(state, static_cast<ZILHandle*>(entry.value))) return error;
    }
    return ZIL_No_Exception;
}

std::vector<ZILTableEntry> ZILTable_Entries(const ZILTable* table, ZILTableOrder order) {
    std::vector<ZILTableEntry> entries;
    entries.reserve(table->count);
    for (Node* const* slot : SlotsFrom(&table->root, order)) {
        if ((*slot)->value) entries.push_back({(*slot)->Key(), (*slot)->value});
    }
    return entries;
}

void ZILTable_ForEach(const ZILTable* table, const std::function<void(const char*, ZILHandle*)>& visit) {
    std::vector<std::string> keys;
    for (const ZILTableEntry& entry : ZILTable_Entries(table)) keys.emplace_back(entry.key);
    for (const std::string& key : keys) {
        auto* value = static_cast<ZILHandle*>(ZILTable_Get(key.c_str(), table));
        if (!value->IsNull()) visit(key.c_str(), value);
    }
}
