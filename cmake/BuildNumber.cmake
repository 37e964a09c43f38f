# Writes the build number header, run at every build:
#   cmake -DSOURCE_DIR=<checkout> -DOUTPUT=<header> -DSETTING=<fixed number or empty> -P BuildNumber.cmake
# The number is SETTING when given, else the commit count of the checkout's HEAD, else none.
# The header also names the commit it was counted on. It is rewritten only when its text
# changes, so a build without a new commit compiles nothing again.
set(number "${SETTING}")
set(commit "")
find_package(Git QUIET)
if(number STREQUAL "" AND GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse HEAD
    WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE parsed
    OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(parsed EQUAL 0)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-list --count ${commit}
      WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE counted
      OUTPUT_VARIABLE number OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT parsed EQUAL 0 OR NOT counted EQUAL 0)
    set(number "")
    set(commit "")
  endif()
endif()
set(text "#pragma once\n#define BRENLUX_BUILD \"${number}\"\n#define BRENLUX_BUILD_COMMIT \"${commit}\"\n")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
