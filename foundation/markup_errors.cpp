/*
 * Finds the text of an error code, first among the ZML_ERRORS rows, then through GenericErrorText.
 */
#include "foundation/markup_errors.h"

namespace ZTools {

const char* ZMLErrorText(int code) {
    switch (code) {
#define ZML_ERROR_CASE(name, number, text) \
    case name: return text;
        ZML_ERRORS(ZML_ERROR_CASE)
#undef ZML_ERROR_CASE
    }
    const char* text = GenericErrorText(code);
    return text ? text : "UNDEFINED ERROR CODE";
}

}  // namespace ZTools
