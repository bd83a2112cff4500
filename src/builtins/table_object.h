// The runtime's table object: a dictionary from texts to values, as a 16-way trie over the halves of the keys' bytes.
//
// Only a key's end and a fork have a node, and no walk recurses, so keys may be of any length. The empty key is never
// stored. Whatever allocates throws std::bad_alloc and leaves the table valid.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "builtins/elements.h"

struct ZILTableNode;

enum class ZILTableMode {
    Handles = 0,   // values are handles, with one reference each; all tables of scripts
    Borrowed = 1,  // values belong to somebody else
    Owned = 2,     // values go to the table's `destroy` when they leave it
};

struct ZILTable {
    void (*destroy)(void* value) = nullptr;
    ZILState* owner = nullptr;
    ZILTableNode* root = nullptr;
    ZILTableMode mode = ZILTableMode::Handles;
    int32_t count = 0;    // of values
    int32_t vacated = 0;  // nodes that lost their value since the last pruning
    // Nodes that look-ups have found, by the hash of their key: a short cut past the forks of a large table.
    ZILTableNode** recent = nullptr;
    uint32_t recent_size = 0;  // a power of two
};

// In the mode Handles; another may be set while the table is empty.
ZILTable* ZILTable_New(ZILState* state);
void ZILTable_Delete(ZILTable* table);
// Empties the table.
void ZILTable_Free(ZILTable* table);

// Where there is no value, the null handle in the mode Handles and null in the others.
void* ZILTable_Get(const char* key, const ZILTable* table);
// For the mode Handles: where the value of the key is kept, or null when it has none.
ZILHandle** ZILTable_Slot(const ZILTable* table, const ZILString* key);
// Null, and a handle that is null, remove the key.
void ZILTable_Set(ZILTable* table, const char* key, void* value);

// Frees the nodes that removed keys have left behind, and answers their number.
int ZILTable_Prune(ZILTable* table);

// These two are for the mode Handles. The transfer may change both tables.
void ZILTable_CopyTrie(ZILTable* destination, const ZILTable* source, zarvel::ValueTransfer transfer);
ZILError ZILTable_Mark(ZILState* state, const ZILTable* table);

// Both orders go by ascending bytes; they differ in where a key stands among the longer ones that begin with it.
enum class ZILTableOrder { PrefixFirst, PrefixLast };

// Good until the table changes.
struct ZILTableEntry {
    const char* key;
    void* value;
};
std::vector<ZILTableEntry> ZILTable_Entries(const ZILTable* table, ZILTableOrder order = ZILTableOrder::PrefixFirst);

// For the mode Handles: visits the keys that the table has now, in order, and skips those that the visitor removes.
void ZILTable_ForEach(const ZILTable* table, const std::function<void(const char* key, ZILHandle* value)>& visit);

struct ZILTableDeleter {
    void operator()(ZILTable* table) const { ZILTable_Delete(table); }
};
using ZILTablePtr = std::unique_ptr<ZILTable, ZILTableDeleter>;
