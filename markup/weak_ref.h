// A pointer from one markup object to another that turns null when the other is deleted.
// Branches of a document are destroyed in any order, so a plain pointer across them may dangle.
#pragma once

#include <memory>

#include "markup/object.h"

namespace ZTools {

// A target that is no ZMLObject cannot be watched and is held like a plain pointer.
template <typename Class>
class ZMLWeakRef {
public:
    ZMLWeakRef() = default;
    ZMLWeakRef(Class* target) : target_(target) {
        if (const auto* object = dynamic_cast<const ZMLObject*>(target)) {
            lifetime_ = object->GetLifetime();
            watched_ = true;
        }
    }

    Class* Get() const { return watched_ && lifetime_.expired() ? nullptr : target_; }
    Class* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Class* target_ = nullptr;
    std::weak_ptr<const void> lifetime_;
    bool watched_ = false;
};

}  // namespace ZTools
