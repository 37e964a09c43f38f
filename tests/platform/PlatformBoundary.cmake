# Keeps the Linux layer in one place: only src/platform/ talks to X11, D-Bus and the other
# Linux services. Elsewhere in src/ no file includes their headers (xcb, Xlib, xkbcommon,
# QtDBus, libpulse) and no folder links them; subsystems reach the X11, D-Bus and session
# manager layers through their own role interfaces, so only the app shell's composition root
# (the files directly in src/app/) includes headers of platform/x11, platform/dbus and
# platform/xsmp.
#
#   cmake -DSOURCE_DIR=<the src folder> -P PlatformBoundary.cmake
# Prints every offending line and "<n> violations", and fails when there is one.

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the source folder")
endif()

set(system_header "^[ \t]*#[ \t]*include[ \t]*<(xcb/|X11/|xkbcommon/|QtDBus|QDBus|pulse/)")
set(platform_header "^[ \t]*#[ \t]*include[ \t]*\"platform/(x11|dbus|xsmp)/")
set(system_library "(PkgConfig::(XCB|ICE|SM|LIBPULSE)|Qt6::DBus|QCoro6::DBus)([^A-Za-z0-9_]|$)")

set(violations 0)

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc")
list(SORT sources)
foreach(source IN LISTS sources)
  if(source MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "${system_header}")
      message("src/${source}: Linux header outside src/platform: ${line}")
      math(EXPR violations "${violations} + 1")
    elseif(line MATCHES "${platform_header}" AND NOT source MATCHES "^app/[^/]+$")
      message("src/${source}: only the app shell includes this platform layer: ${line}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE cmake_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/*.cmake")
list(SORT cmake_files)
foreach(cmake_file IN LISTS cmake_files)
  if(cmake_file MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${cmake_file}" lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" code "${line}")
    if(code MATCHES "${system_library}")
      message("src/${cmake_file}: links a Linux library outside src/platform: ${line}")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

message("${violations} violations")
if(violations GREATER 0)
  message(FATAL_ERROR "Move the Linux calls behind src/platform (see the lines above).")
endif()
