# kestra_engine_library(NAME SOURCES... DEPENDS libs...)
# An engine library: standard library and POSIX only, headers found as "folder/Header.h".
function(kestra_engine_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  foreach(dep IN LISTS ARG_DEPENDS)
    if(dep MATCHES "^Qt")
      message(FATAL_ERROR "${name} is an engine library and cannot use ${dep}")
    endif()
  endforeach()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# Stops the configuration when `owner` links a project library this configuration does not
# build (with the UI off, say): a missing target would otherwise only fail at link time.
function(kestra_require_targets owner)
  foreach(lib IN LISTS ARGN)
    if(lib MATCHES "^kestra_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "${owner} links ${lib}, which this configuration does not build")
    endif()
  endforeach()
endfunction()

# kestra_test(NAME [OWN_MAIN] SOURCES... LIBS libs...)
# One GoogleTest program; every test case is registered with CTest on its own, and the whole
# program runs once more in shuffled order (kestra_test_whole). OWN_MAIN: the sources bring
# main() (a suite that needs a toolkit's application object), which installs
# test::FreshProcessState as the shared main does.
function(kestra_test name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  kestra_require_targets(${name} ${ARG_LIBS})
  find_package(GTest REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} kestra_core GTest::gmock GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} kestra_test_main GTest::gmock GTest::gtest)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE KESTRA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  kestra_test_whole(${name})
endfunction()

# Runs a test program whole, as a developer does, with its tests in one shuffled order: a test
# that leans on what another left behind (process-wide state, an event loop told to end)
# fails here even when each passes on its own. The seed is fixed so a failure can be repeated.
set(KESTRA_TEST_SHUFFLE_SEED 7 CACHE STRING "Seed of the shuffled whole runs of the test programs")
function(kestra_test_whole name)
  add_test(NAME ${name}.WholeShuffled
           COMMAND ${name} --gtest_shuffle --gtest_random_seed=${KESTRA_TEST_SHUFFLE_SEED}
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${name}.WholeShuffled PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 600)
endfunction()

# kestra_tool(NAME SOURCES... LIBS libs...)
function(kestra_tool name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  kestra_require_targets(${name} ${ARG_LIBS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# kestra_bench(NAME SOURCES... LIBS libs...)
function(kestra_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  kestra_require_targets(${name} ${ARG_LIBS})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
endfunction()

# Adds every child folder that has a CMakeLists.txt, so each subsystem owns its own list.
macro(kestra_add_child_folders)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      if(_child STREQUAL "ui" AND NOT KESTRA_BUILD_UI)
        continue()
      endif()
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# kestra_fuzz(NAME SOURCES... LIBS libs...): a libFuzzer target (clang, `make fuzz`), or in
# the normal build a program that replays the seed corpus fuzz/corpus/NAME-without-"fuzz_",
# run by the suite.
function(kestra_fuzz name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  kestra_require_targets(${name} ${ARG_LIBS})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzz)
  if(KESTRA_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  else()
    target_link_libraries(${name} PRIVATE kestra_fuzz_replay)
    string(REGEX REPLACE "^fuzz_" "" corpus ${name})
    add_test(NAME fuzz.${corpus}.SeedCorpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${corpus})
    set_tests_properties(fuzz.${corpus}.SeedCorpus PROPERTIES TIMEOUT 120)
  endif()
endfunction()

# kestra_qt_library(NAME SOURCES... DEPENDS libs...)
# The Qt half of a display folder (its qt/ subfolder): Qt Widgets, with the meta-object code
# generated.
function(kestra_qt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Widgets)
  add_library(${name} STATIC ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} Qt6::Widgets)
endfunction()

# Adds the folder's Qt half, its qt/ subfolder, when the UI is built.
macro(kestra_add_qt_half)
  if(KESTRA_BUILD_UI AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/qt/CMakeLists.txt)
    add_subdirectory(qt)
  endif()
endmacro()
