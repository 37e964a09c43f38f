# Shared build rules: every library and test gets the same warnings and sanitizer flags.

# GCC 12 reports false "maybe uninitialized" warnings inside std::optional of Qt types.
set(BRENLUX_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers -Wno-maybe-uninitialized)

function(brenlux_target_defaults target)
  target_compile_options(${target} PRIVATE ${BRENLUX_WARNINGS})
  if(BRENLUX_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# brenlux_library(<name> SOURCES ... [DEPENDS ...] [PRIVATE_DEPENDS ...])
# One static library per source folder; <name> is the folder's name, the target is brenlux_<name>.
function(brenlux_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  set(target brenlux_${name})
  add_library(${target} STATIC ${ARG_SOURCES})
  add_library(brenlux::${name} ALIAS ${target})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  brenlux_target_defaults(${target})
  set_property(GLOBAL APPEND PROPERTY BRENLUX_PCH_CANDIDATES ${target})
endfunction()

# brenlux_header_library(<name> SOURCES <headers> [DEPENDS ...])
# Headers without code of their own (records, enums, inline helpers) beside a folder's library:
# an interface target brenlux::<name>, so that a library that includes only them neither links
# the folder's code nor relinks when it changes.
function(brenlux_header_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  set(target brenlux_${name})
  add_library(${target} INTERFACE ${ARG_SOURCES})
  add_library(brenlux::${name} ALIAS ${target})
  target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
endfunction()

# Qt's test library without the two folders its own target writes into every compilation that links
# it (QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR, read only by QFINDTESTDATA and QTEST_MAIN,
# which no test here uses). An absolute folder in the command line makes every clone compile the
# tests anew; without it the compiler cache shares them between checkouts.
add_library(brenlux_qt_test INTERFACE)
target_link_libraries(brenlux_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
target_include_directories(brenlux_qt_test SYSTEM INTERFACE
  $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(brenlux_qt_test INTERFACE QT_TESTLIB_LIB)

# brenlux_test(<name> SOURCES ... [DEPENDS ...] [X11] [LABELS ...] [STARTS_APP] [STARTS_X11_CLIENT]
#              [TRAY])
# A GoogleTest executable. Plain tests run on the offscreen platform; X11 tests get their own
# Xvfb display with openbox for the whole executable and carry the label "x11". A test that starts
# the real executable or the tests' X client has it built first and reads its path from
# BRENLUX_EXECUTABLE or BRENLUX_X11_TEST_CLIENT; TRAY gives it the window manager set-up with a
# tray (BRENLUX_TRAY_OPENBOX_CONFIG).
function(brenlux_test name)
  cmake_parse_arguments(ARG "X11;STARTS_APP;STARTS_X11_CLIENT;TRAY" "TIMEOUT" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_STARTS_APP)
    add_dependencies(${name} brenlux)
    target_compile_definitions(${name} PRIVATE BRENLUX_EXECUTABLE="$<TARGET_FILE:brenlux>")
  endif()
  if(ARG_STARTS_X11_CLIENT)
    add_dependencies(${name} brenlux_x11_test_client)
    target_compile_definitions(${name} PRIVATE BRENLUX_X11_TEST_CLIENT="$<TARGET_FILE:brenlux_x11_test_client>")
  endif()
  if(ARG_TRAY)
    target_compile_definitions(${name} PRIVATE
      BRENLUX_TRAY_OPENBOX_CONFIG="${PROJECT_SOURCE_DIR}/tests/app/openbox-tray.xml")
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gmock brenlux_qt_test)
  if(ARG_X11)
    target_link_libraries(${name} PRIVATE brenlux_test_x11_main)
    list(APPEND ARG_LABELS x11)
  else()
    target_link_libraries(${name} PRIVATE brenlux_test_main)
  endif()
  brenlux_target_defaults(${name})
  set_property(GLOBAL APPEND PROPERTY BRENLUX_PCH_CANDIDATES ${name})
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(environment "BRENLUX_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "BRENLUX_BUILD_DIR=${PROJECT_BINARY_DIR}")
  if(BRENLUX_SANITIZE)
    # Every report fails the test; leaks are looked for at exit, except the system libraries' own
    # (tests/lsan.supp, matched on whole allocation stacks: the libraries have no frame pointers).
    # The checks slow the tests down about threefold.
    list(APPEND environment
      "ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=0"
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0:fast_unwind_on_malloc=0"
      "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
      "BRENLUX_TEST_TIME_SCALE=3")
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  # CTest starts the costliest tests first; until a build folder has run them once it knows their
  # times only from this. A longer time limit marks a longer test, so those start first and a fresh
  # clone's run does not end waiting for one long test started last.
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_TIMEOUT} ENVIRONMENT "${environment}")
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# Runs the named tests of a brenlux_test executable once more with the QML script engine's
# collector running at every allocation (QV4_MM_AGGRESSIVE_GC), so that a collection at an
# unlucky moment inside compiled script code fails the test every time rather than now and then.
#   brenlux_collector_test(<name> OF <brenlux_test> FILTER <gtest filter> [TIMEOUT <s>])
function(brenlux_collector_test name)
  cmake_parse_arguments(ARG "" "OF;FILTER;TIMEOUT" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  if(BRENLUX_SANITIZE)
    math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
  endif()
  get_test_property(${ARG_OF} ENVIRONMENT environment)
  get_test_property(${ARG_OF} LABELS labels)
  add_test(NAME ${name} COMMAND ${ARG_OF} --gtest_filter=${ARG_FILTER})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT} COST ${ARG_TIMEOUT}
    ENVIRONMENT "${environment};QV4_MM_AGGRESSIVE_GC=1")
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# Adds every direct subfolder of the current folder that has a CMakeLists.txt.
function(brenlux_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Like brenlux_add_subfolders, skipping the named folders (added by hand before).
function(brenlux_add_subfolders_except)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(child IN_LIST ARGN)
      continue()
    endif()
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
