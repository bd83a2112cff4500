// The script class table.
#include "builtins/builtin_class.h"
#include "builtins/format.h"
#include "builtins/list_object.h"
#include "builtins/table_object.h"

namespace zarvel {
namespace {

bool HoldsHandles(const ZILTable& table) { return table.mode == ZILTableMode::Handles; }

// A host could hand a script a table of its own pointers.
ZILTable* ScriptTable(ZILTable& table) {
    if (!HoldsHandles(table)) Raise(ZIL_ERR_Unsupported_Native_Call);
    return &table;
}

ZILError PruneAndMark(ZILState* state, ZILTable* table) {
    if (!HoldsHandles(*table)) return ZIL_No_Exception;
    ZILTable_Prune(table);
    return ZILTable_Mark(state, table);
}

ZILHandle* Get(ZILTable& self, const char* key) {
    return static_cast<ZILHandle*>(ZILTable_Get(key, ScriptTable(self)));
}

void Set(ZILTable& self, const char* key, ZILHandle* value) {
    ZILTable_Set(ScriptTable(self), key, MovedValue(self.owner, value).Get());
}

void SetCopies(ZILTable& self, const ZILTable& source) {
    if (HoldsHandles(source)) ZILTable_CopyTrie(ScriptTable(self), &source, MovedValue);
}

void SetPairs(ZILTable& self, const ZILArray& pairs) {
    if (pairs.length % 2 != 0) Raise(ZIL_ERR_Illegal_Argument);
    for (int32_t i = 0; i < pairs.length; i += 2) {
        if (pairs.items[i]->type != type_string) Raise(ZIL_ERR_Illegal_Argument);
        Set(self, pairs.items[i]->string->CStr(), pairs.items[i + 1]);
    }
}

std::string KeyText(const ZILHandle* key) {
    switch (key->type) {
        case type_int: return std::to_string(key->int_value);
        case type_float: return Formatter<char>::One("%f", key->float_value);
        case type_string: return key->string->CStr();
        default: Raise(ZIL_ERR_Illegal_Argument);
    }
}

void SetEntries(ZILTable& self, const ZILList& list) {
    ZILList_ForEach(&list, [&](const ZILListNode* node) {
        ZILTable_Set(ScriptTable(self), KeyText(node->key).c_str(), node->value);
    });
}

ZILTablePtr DeepCopy(ZILTable& self) {
    if (!HoldsHandles(self)) return nullptr;
    ZILTablePtr copy(ZILTable_New(self.owner));
    ZILTable_CopyTrie(copy.get(), &self, CopyOrNull);
    return copy;
}

void Enumerate(ZILTable& self, const Delegate& enumerator, ZILHandle* args) {
    ZILTable_ForEach(ScriptTable(self), [&](const char*, ZILHandle* value) { enumerator(value, args); });
}

ZILArrayPtr ToArray(ZILTable& self) {
    ZILArrayPtr array(ZILArray_New(self.owner));
    for (const ZILTableEntry& entry : ZILTable_Entries(ScriptTable(self), ZILTableOrder::PrefixLast)) {
        ZILArray_ArrMove(array.get(), static_cast<ZILHandle*>(entry.value));
    }
    return array;
}

ZILListPtr ToList(ZILTable& self) {
    ZILListPtr list(ZILList_New(self.owner));
    ZILTable_ForEach(ScriptTable(self), [&](const char* key, ZILHandle* value) {
        ZILList_Insert(list.get(), nullptr, ToScript(self.owner, key), ToScript(self.owner, value));
    });
    return list;
}

ZILHandleRef Merge(ZILState* state, ZILHandle* first, ZILHandle* second, const Delegate& merger) {
    const ZILTablePtr keys(ZILTable_New(state));
    keys->mode = ZILTableMode::Borrowed;
    for (const ZILHandle* table : {first, second}) {
        for (const ZILTableEntry& entry : ZILTable_Entries(&ExpectObject<ZILTable>(state, table))) {
            ZILTable_Set(keys.get(), entry.key, entry.value);
        }
    }
    ZILHandleRef result = ToScript(state, ZILTablePtr(ZILTable_New(state)));
    for (const ZILTableEntry& entry : ZILTable_Entries(keys.get())) merger(entry.key, first, second, result);
    return result;
}

const NativeMember kTableMembers[] = {
    {"delegate\tenumerator(var element, var args);"},
    {"delegate\tmerger(const string key, const table t1, const table t2, table result);"},
    {"method\ttable();", Nothing<ZILTable>},
    {"method\ttable(const table);", SetCopies},
    {"method\ttable(const array);", SetPairs},
    {"method\ttable(const list);", SetEntries},
    {"method\tvar\tget(const string key);", Get},
    {"method\tset(const string key, var value);", Set},
    {"method\ttable\tdeepCopy();", DeepCopy},
    {"method\tenumerate(enumerator fn, var args);", Enumerate},
    {"method\tint\tcleanup();", [](ZILTable& self) { return ZILTable_Prune(&self); }},
    {"method\tarray\ttoArray();", ToArray},
    {"method\tlist\ttoList();", ToList},
    {"function\ttable\tmerge(const table t1, const table t2, merger fn);", Merge},
};

}  // namespace

const NativeClass kTableClass = BuiltInClass({
    .name = "table",
    .time_stamp = "02/15/2007",
    .description = "A hashtable class for Zarvel.",
    .objects = InStateMemory<ZILTable, ZILTable_New, ZILTable_Delete, PruneAndMark>(),
    .refuses = kRefusesPackage,
    .returns_declaration = true,
    .members = kTableMembers,
});

}  // namespace zarvel
