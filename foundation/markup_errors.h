// The error codes of the markup engine and of the XML reader, which continue the toolkit's, and the texts of both.
#pragma once

#include "foundation/error.h"

namespace ZTools {

// X(name, code, text)
#define ZML_ERRORS(X)                                                            \
    X(kZMLTypeNotRegistered, -1025, "Type identifier not registered")            \
    X(kZMLTypeAlreadyRegistered, -1026, "Type identifier already registered")    \
    X(kZMLObjectNotDefined, -1027, "Reference object not defined")               \
    X(kZMLObjectAlreadyDefined, -1028, "Reference object already defined")       \
    X(kZMLUnknownProperty, -1029, "Unknown property")                            \
    X(kZMLSyntaxError, -1030, "Syntax error")                                    \
    X(kZMLMismatchingEndTag, -1031, "Mismatching end-tag")                       \
    X(kZMLMissingEndTag, -1032, "Missing end-tag")                               \
    X(kZMLCannotAttach, -1033, "Cannot attach object")                           \
    X(kZMLEndOfScript, -1034, "Reached end of script")                           \
    X(kZMLRequiredPropertyMissing, -1035, "Required property missing")           \
    X(kZMLRootNotDefined, -1036, "Root object not defined")                      \
    X(kZMLTooManyNestedTags, -1037, "Too many nested tags")                      \
    X(kZMLIllegalValue, -1038, "Illegal property value")                         \
    X(kZMLIncompatibleChild, -1039, "Child has incompatible type")               \
    X(kZMLMultiplyDefinedProperty, -1040, "Multiply defined property")           \
    X(kZMLMissingRootTag, -1041, "ZML Script must start / end with ZML tag")     \
    X(kZMLVariableSyntaxError, -1042, "Variable reference syntax error")         \
    X(kZMLVariableNotDefined, -1043, "Variable not defined")                     \
    X(kZMLTooManyArguments, -1044, "Too many arguments in property value")       \
    X(kZMLTooFewArguments, -1045, "Too few arguments in property value")         \
    X(kZMLIllegalIdentifier, -1046, "Illegal identifier name")                   \
    X(kZMLInterfaceMismatch, -1047, "Interface name mismatch")                   \
    X(kZMLNoInstance, -1048, "No instance of reference object")                  \
    X(kZMLPropertyAlreadyDefined, -1049, "Property already defined")             \
    X(kZMLBranchAlreadyCreated, -1050, "Branch already created")                 \
    X(kZMLBranchNotCreated, -1051, "Branch not created")                         \
    X(kZMLCannotAlias, -1052, "Type cannot be aliased")                          \
    X(kZMLCannotDetach, -1053, "Cannot detach object")                           \
    X(kZMLExternalDependency, -1054, "Can't add dependency for external object") \
    X(kZMLTooManyReceivers, -1055, "Too many sub-tag receivers defined")         \
    X(kZMLImportFailed, -1056, "Error importing script file")                    \
    X(kZMLRequiredChildMissing, -1057, "Required child object missing")          \
    X(kZMLTooManyChildren, -1058, "Too many child objects of this type")         \
    X(kZMLConstantAlreadyDefined, -1059, "Constant already defined")             \
    X(kZMLImportRecursion, -1060, "Script import recursion detected")

// Turns one row of the table into a constant: the row of kZMLSyntaxError becomes "inline constexpr
// int kZMLSyntaxError = -1030;". The constants must be constexpr because ZMLErrorText uses them as
// case labels, and inline lets several source files include this header and share one definition.
// The text goes unused here; ZMLErrorText expands the same rows with a macro that uses it.
#define ZML_DEFINE_ERROR(name, code, text) inline constexpr int name = code;
// A row added to the table gives both the constant and its text, so neither needs a second edit.
// Two rows with the same number do not compile, as ZMLErrorText would then have a duplicate case
// label. A number that the toolkit already uses does compile, but ZMLErrorText looks at these rows
// first, so the text given here would hide the toolkit's. Each row except the last needs the
// backslash at its end, or the table stops there. The numbers run down from -1025 to -1060 without
// a gap.
ZML_ERRORS(ZML_DEFINE_ERROR)
#undef ZML_DEFINE_ERROR

// The text of a toolkit or markup code; "UNDEFINED ERROR CODE" for any other number.
const char* ZMLErrorText(int code);

}  // namespace ZTools
