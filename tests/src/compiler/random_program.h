// Writes random Zarvel programs that compile, end, raise no exception and print what they compute. Their expressions
// are full of side effects, so that any change in the order or the sharing of values shows in the output. They make
// objects and watch them through weak references. When an object dies depends on how the program was compiled, so
// what the weak references read goes to Census::Note(value) and Census::Show(), which the host must provide, and which
// tell how the program runs rather than what it computes.
#pragma once

#include <cstdint>
#include <string>

namespace test {

std::string RandomProgram(uint32_t seed);

}  // namespace test
