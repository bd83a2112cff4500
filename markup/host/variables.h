// A document's variables and constants, and their expansion in values. Names ignore letter case.
#pragma once

#include <map>
#include <string>

#include "foundation/string.h"

namespace ZTools {

class ZMLVariables {
public:
    // A new variable's value is expanded first; a later value is stored as it comes.
    int SetVariable(const char* name, const char* value, bool is_const);
    // Null when there is none.
    const ZString* FindVariable(const char* name) const;
    // Replaces $(name) references, then entities. A reference that is never closed stays as it is.
    int ExpandValue(ZString& value) const;
    void Clear() { variables_.clear(); }

private:
    struct Variable {
        ZString value;
        bool is_const;
    };

    std::map<std::string, Variable> variables_;
};

}  // namespace ZTools
