# Compiler settings of the fuzz build: everything, the server's libraries included, gets coverage
# instrumentation for libFuzzer and AddressSanitizer + UndefinedBehaviorSanitizer. Any sanitizer
# report stops the run, so a fuzz run that ends normally has seen none.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "The fuzz build needs clang: configure it with CC=clang CXX=clang++ (scripts/fuzz does)")
endif()

add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
