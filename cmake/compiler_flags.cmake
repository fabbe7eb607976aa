# Flags shared by every target of the project and of the tools built beside it: C++20 as
# the standard has it, exact IEEE arithmetic and warnings as errors on both toolchains.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
add_compile_options(-ffp-contract=off)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # Double and single precision round as written only with SSE2; x87 excess precision
    # would change results. The host may call with a 4-byte aligned stack.
    add_compile_options(-msse2 -mfpmath=sse -mstackrealign)
    # Correctly rounded C99 printf on every Windows C runtime.
    add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
endif()

function(orb_strict_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                                             -Wcast-align -Wnon-virtual-dtor -Werror)
endfunction()
