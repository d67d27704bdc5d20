# ce_add_resources(<target> <script.rc>): a module's resources from its
# resource script. windres compiles the script (through the C preprocessor,
# with RC_INVOKED defined and the target's include directories, the
# platform's headers among them, on the path) into the standard compiled-resource format, and
# the bytes become the exported array CeModuleResources of <target>, which
# libce reads in the running module and in the module's file. Files the
# script names in quotes (icons) are looked for beside it; they and the
# headers it includes are dependencies of the build. A program's symbols are
# exported, so that its array can be found.
#
# The SDK's package file includes this file too, so plugins built outside
# the tree call the same function.
include_guard(GLOBAL)
find_program(CE_WINDRES x86_64-w64-mingw32-windres
  DOC "windres for PE targets, from Debian's binutils-mingw-w64-x86-64" REQUIRED)
set(CE_EMBED_RESOURCES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/CeEmbedResources.cmake)

# The files a script names in double quotes, for the build's dependencies;
# CMake reads the script again when it changes.
function(_ce_resource_script_files rc out)
  file(STRINGS "${rc}" lines REGEX "\"[^\"]+\\.(ico|bmp|cur|png)\"")
  get_filename_component(dir "${rc}" DIRECTORY)
  set(files)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    get_filename_component(file "${CMAKE_MATCH_1}" ABSOLUTE BASE_DIR "${dir}")
    list(APPEND files "${file}")
  endforeach()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${rc}")
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(ce_add_resources target script)
  # The build's rules for the script belong to the target's own folder.
  get_target_property(target_dir ${target} SOURCE_DIR)
  if(NOT target_dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "ce_add_resources(${target}) must be called in ${target_dir}, where ${target} is made")
  endif()
  get_filename_component(rc "${script}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(rc_dir "${rc}" DIRECTORY)
  get_filename_component(stem "${rc}" NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(res ${out}/${stem}.res)
  set(source ${out}/${stem}.res.cpp)
  _ce_resource_script_files("${rc}" files)
  # With the include directories of the libraries the target links (libce's).
  set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
  file(MAKE_DIRECTORY ${out})
  add_custom_command(OUTPUT ${res}
    COMMAND ${CE_WINDRES} -O res -i ${rc} -o ${res} --include-dir=${rc_dir}
      "--include-dir=$<JOIN:$<FILTER:$<REMOVE_DUPLICATES:${includes}>,EXCLUDE,^$>,;--include-dir=>"
      --preprocessor=${CMAKE_CXX_COMPILER}
      --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
      --preprocessor-arg=-MD --preprocessor-arg=-MF --preprocessor-arg=${res}.d
      --preprocessor-arg=-MT --preprocessor-arg=${res}
    DEPENDS ${rc} ${files}
    DEPFILE ${res}.d
    COMMAND_EXPAND_LISTS
    COMMENT "Compiling resource script ${script}"
    VERBATIM)
  add_custom_command(OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${res} -DOUTPUT=${source} -DSCRIPT=${script} -P ${CE_EMBED_RESOURCES_SCRIPT}
    DEPENDS ${res} ${CE_EMBED_RESOURCES_SCRIPT}
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  endif()
endfunction()
