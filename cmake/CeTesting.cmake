# ce_add_test(NAME name SOURCES files... [LIBS libs...] [LABELS labels...])
# One GoogleTest executable; each of its tests becomes a CTest test. Label
# "threading" marks the executables that the ThreadSanitizer build runs.
include(GoogleTest)

function(ce_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ce GTest::gtest GTest::gtest_main ${T_LIBS})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/platform)
  # One label at most: gtest_discover_tests splits a list given as a property.
  set(label "${T_NAME}")
  if("threading" IN_LIST T_LABELS)
    set(label threading)
  endif()
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES LABELS ${label} TIMEOUT 300)
  if("threading" IN_LIST T_LABELS)
    set_property(GLOBAL APPEND PROPERTY CE_THREADING_TESTS ${T_NAME})
  endif()
endfunction()
