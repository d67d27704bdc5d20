# ce_embed_files(<target> <symbol>=<file> ...): each file's bytes become a
# C++ array `extern const unsigned char <symbol>[]` with its length in
# `extern const unsigned int <symbol>_size`, compiled into <target>. Module
# resource tables point at them (icons as PNG files). The files are read at
# configure time and CMake re-runs when they change.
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
    set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp")
    file(CONFIGURE OUTPUT "${output}" CONTENT
"// Embedded from ${file}.
extern const unsigned char ${symbol}[] = {${bytes}};
extern const unsigned int ${symbol}_size = ${size};
" @ONLY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
    target_sources(${target} PRIVATE "${output}")
  endforeach()
endfunction()
