/*
 * Packs a function's properties into the one integer that AddFunction hands to the runtime. Each
 * property that is true contributes its own flag; is_provisional, no_register_save and linked stay
 * with the compiler.
 */
#include "compiler/model/records.h"

namespace {

// The two flags of which the runtime takes no notice.
constexpr int kFunctionAnonymous = 1 << 5;
constexpr int kFunctionStrict = 1 << 7;

}  // namespace

int ZCLFunc::PackedFlags() const {
    const auto bit = [](bool is_set, int flag) { return is_set ? flag : 0; };
    return bit(is_method, kFunctionMethod) | bit(is_constructor, kFunctionConstructor) |
           bit(is_convertor, kFunctionConvertor) | bit(is_accessor, kFunctionAccessor) |
           bit(is_cofunction, kFunctionCofunction) | bit(is_anonymous, kFunctionAnonymous) |
           bit(is_explicit, kFunctionExplicit) | bit(is_strict, kFunctionStrict);
}
