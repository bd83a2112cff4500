// Writes random Zarvel programs that compile, end, raise no exception and print what they compute. Their expressions
// are full of side effects, so that any change in the order or the sharing of values shows in the output. They make
// objects, watch them through weak references, and call Census::Show(), which the host must provide.
#pragma once

#include <cstdint>
#include <string>

namespace test {

std::string RandomProgram(uint32_t seed);

}  // namespace test
