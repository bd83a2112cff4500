# Every library of a fuzzing build is instrumented for the fuzzer and the sanitizers; only the targets link the
# fuzzer's own main. TOVIX_FUZZING switches on the limits that keep fuzzed input from running for ever.

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzzing targets need Clang: configure with CC=clang CXX=clang++")
endif()
if(TOVIX_SANITIZE)
    message(FATAL_ERROR "TOVIX_FUZZ brings its own sanitizers; leave TOVIX_SANITIZE off")
endif()

set(fuzz_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
add_compile_options(-fsanitize=fuzzer-no-link ${fuzz_sanitizers} -fno-omit-frame-pointer)
add_compile_definitions(TOVIX_FUZZING _GLIBCXX_ASSERTIONS)
add_link_options(${fuzz_sanitizers})
