# rampart_module(NAME <target> DIR <folder under src/> [DEPS <targets...>])
# One static library per source folder; a folder with headers only becomes an interface library.
set(RAMPART_WARNINGS -Wall -Wextra -Werror)

# Unity builds: the sources of one target are compiled a batch at a time as one translation unit, so
# the heavy headers are parsed and the shared templates instantiated once per batch, not per file.
set(RAMPART_UNITY_BATCH 8 CACHE STRING "Source files per unity translation unit (0: whole target)")
function(rampart_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${RAMPART_UNITY_BATCH})
endfunction()

function(rampart_module)
  cmake_parse_arguments(M "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${M_DIR}/*.cpp)
  if(_srcs)
    add_library(${M_NAME} STATIC ${_srcs})
    target_include_directories(${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${M_NAME} PRIVATE ${RAMPART_WARNINGS})
    target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
    rampart_unity(${M_NAME})
  else()
    add_library(${M_NAME} INTERFACE)
    target_include_directories(${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${M_NAME} INTERFACE ${M_DEPS})
  endif()
endfunction()

# rampart_test(NAME <target> DIR <folder under tests/> DEPS <targets...>)
# One test program per test folder, every test registered with CTest.
function(rampart_test)
  cmake_parse_arguments(T "" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${T_DIR}/*.cpp)
  if(NOT _srcs)
    return()
  endif()
  add_executable(${T_NAME} ${_srcs})
  target_include_directories(${T_NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${T_NAME} PRIVATE ${RAMPART_WARNINGS})
  target_link_libraries(${T_NAME} PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main)
  # No precompiled header: a unity build parses the test framework headers once per batch anyway, and
  # measured, a header precompiled per program cost more CPU time (and disk) than it saved.
  target_compile_definitions(${T_NAME} PRIVATE RAMPART_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  rampart_unity(${T_NAME})
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endfunction()
