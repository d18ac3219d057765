find_package(GTest REQUIRED)
include(GoogleTest)

# keld_add_test(NAME SOURCES src... LIBS lib...): one GoogleTest program with the shared
# test helpers (tests/support), its cases registered with CTest. KELD_TEST_DATA_DIR points
# at tests/data.
function(keld_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} keld_test_support GTest::gtest GTest::gtest_main)
  # Tests reach their own helpers by path; scripts/check-layers.sh checks what they include.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${name} PRIVATE KELD_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  keld_warnings(${name})
  set(labels unit ${ARG_LABELS})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_LIST ${name}_TESTS)
  # gtest_discover_tests flattens a list-valued property, so the labels are set afterwards.
  set(labels_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${labels_file} "set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${labels}\")\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_file})
endfunction()
