# ce_embed_files(<target> <symbol>=<file> ...): each file's bytes become a
# C++ array `extern const unsigned char <symbol>[]`, compiled into <target>,
# and declared with its bound in "embedded/<symbol>.h". Module resource
# tables point at them (icons as PNG files) and take their sizes with sizeof,
# so a table is constant and written into the module file whole: it can be
# read from the file without running the module (ExtractIconExW). The files
# are read at configure time and CMake re-runs when they change.
function(ce_embed_files target)
  foreach(pair IN LISTS ARGN)
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 symbol)
    list(GET parts 1 file)
    get_filename_component(path "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/embedded/embedded/${symbol}.h" CONTENT
"// Embedded from ${file}.
#pragma once
extern const unsigned char ${symbol}[${size}];
" @ONLY)
    set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
    file(CONFIGURE OUTPUT "${output}" CONTENT
"// Embedded from ${file}.
#include \"embedded/${symbol}.h\"
const unsigned char ${symbol}[] = {${bytes}};
" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    target_sources(${target} PRIVATE "${output}")
    target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  endforeach()
endfunction()
