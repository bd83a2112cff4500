// How far a document may go. Each limit is far beyond what a real document needs.
#pragma once

namespace ZTools {

// Open elements, those around an import included. Trees of nodes and objects are walked recursively.
inline constexpr int kZMLMaxTagDepth = 256;

// Files that import one another, and levels of a folder import. Each level is a parse on the call stack.
inline constexpr int kZMLMaxImportDepth = 32;

// References within the name of a reference, as in $(a$(b)).
inline constexpr int kZMLMaxReferenceDepth = 32;

// What the values of variables may add to one value, in further references and in characters. The first ends
// variables that expand into each other for ever, the second those that double at every step.
inline constexpr int kZMLMaxAddedReferences = 4096;
inline constexpr int kZMLMaxAddedLength = 1 << 20;

}  // namespace ZTools
