# Strict warnings, as errors, for the project's own targets.
function(keld_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
      -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual
      -Wconversion -Wsign-conversion -Wnull-dereference -Wformat=2 -Werror)
    # GCC 12 at -O3 takes the standard library's own string concatenation ("text" + a
    # temporary string) for an overlapping copy, a false -Wrestrict that later GCC releases
    # mended; MinGW-w64's GCC 12 stopped the Windows build on it twice.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
  endif()
endfunction()
