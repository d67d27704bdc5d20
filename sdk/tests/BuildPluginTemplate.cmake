# Configures and builds the plugin template out of the tree against a build
# tree, then checks that the module exports the four entry points and the
# resources its script gave it.
# cmake -DSOURCE_DIR=... -DBUILD_DIR=... -DPREFIX=<build tree> -DGENERATOR=... -P this
file(REMOVE_RECURSE "${BUILD_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BUILD_DIR}" -G "${GENERATOR}"
          "-DCMAKE_PREFIX_PATH=${PREFIX}" "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror"
  RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "configuring the plugin template failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BUILD_DIR}" RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "building the plugin template failed")
endif()

set(module "${BUILD_DIR}/template.dll")
execute_process(COMMAND nm -D --defined-only "${module}" OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(result)
  message(FATAL_ERROR "cannot read the exports of ${module}")
endif()
foreach(name CreatePluginInstance DestroyPluginInstance QueryAvailablePlugins GetSettingsProc)
  if(NOT symbols MATCHES " T ${name}\n")
    message(FATAL_ERROR "${module} does not export ${name}:\n${symbols}")
  endif()
endforeach()
if(NOT symbols MATCHES " R CeModuleResources\n")
  message(FATAL_ERROR "${module} does not export its resources:\n${symbols}")
endif()
message(STATUS "${module} exports the four entry points and its resources")
