# cmake -DINPUT=<file.res> -DOUTPUT=<file.cpp> -DSCRIPT=<name> -P CeEmbedResources.cmake
# writes the compiled resources as the module's exported array. The bytes
# are written out as text (not included by the assembler) so that a
# compiler cache sees them.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line (CMake's expressions count no repetitions).
string(REPEAT "0x..," 16 line)
string(REGEX REPLACE "(${line})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Compiled from ${SCRIPT} by windres.
#include <ce/resources.h>

CE_MODULE_RESOURCES(${size}) = {
${bytes}
};
")
