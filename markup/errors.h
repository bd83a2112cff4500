// How failures travel in the markup engine: every step answers a code, and no exception gets past one.
#pragma once

#include <new>

#include "foundation/markup_errors.h"

namespace ZTools {

// Runs steps that answer a code, and answers one as well when they throw or run out of memory.
template <typename Steps>
int ZMLGuarded(Steps&& steps) {
    try {
        return steps();
    } catch (const ZError& error) {
        return error.GetCode();
    } catch (const std::bad_alloc&) {
        return kErrNullPointer;
    }
}

}  // namespace ZTools

// Leaves the calling function with the code of a step that answered anything but 0.
#define ZML_TRY(step)                                         \
    do {                                                      \
        if (const int step_error = (step)) return step_error; \
    } while (false)
