# Keeps the layers of src/ in their order. Each folder under src/ is one layer and includes only
# the layers below it; from the ground up:
#
#   core                      subscriptions, queues, clocks, logging, JSON
#   io                        store, calendar, xdg, proc, instance, net: SQLite, files, /proc, HTTP (core only)
#   panels                    the side panels' engine: windows, geometry, morph, toasts, panel errors
#   preferences, ui           stored preferences; the kit: controls, theme, menus, the undo card
#   system, tabs, ai_usage    running apps and permissions; browser tabs; AI usage readers
#   left_panel                the left panel's model and views (the workspaces' views through a hook)
#   library                   pins, recents and workspaces: the model, its menus, the library window
#   workspaces, persistence   the workspaces' views; the stores
#   services                  activity, calendar, now playing, the right panel's records, updates,
#                             launch at login
#   right_panel, settings, onboarding
#   platform                  the Linux adapters: X11, D-Bus, AT-SPI, audio, XSMP, sockets, launcher
#   app                       the composition root, the only one that fills the adapters in
#
# The rules, over every C++ file under SOURCE_DIR:
# - Only src/platform/ talks to X11, D-Bus and the other Linux services: elsewhere no file
#   includes their headers (xcb, Xlib, xkbcommon, QtDBus, libpulse) and no folder links them.
# - "platform/..." is included only under src/app and src/platform, and platform/x11,
#   platform/dbus and platform/xsmp only by the composition root (the files directly in src/app/).
# - src/io includes only core and io.
# - No two top folders include each other, directly or through others.
# - A file that includes a header of another project library declares that library in its own
#   library's DEPENDS or PRIVATE_DEPENDS (brenlux_library in the nearest CMakeLists.txt).
#
#   cmake -DSOURCE_DIR=<the src folder> -P PlatformBoundary.cmake
# Prints every offending line and "<n> violations", and fails when there is one.
# Only src/ is looked at: tests and benchmarks may include whatever they test.

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the source folder")
endif()

set(system_header "^[ \t]*#[ \t]*include[ \t]*<(xcb/|X11/|xkbcommon/|QtDBus|QDBus|pulse/)")
set(project_header "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
set(root_only_platform "^platform/(x11|dbus|xsmp)/")
set(system_library "(PkgConfig::(XCB|ICE|SM|LIBPULSE)|Qt6::DBus|QCoro6::DBus)([^A-Za-z0-9_]|$)")

set(violations 0)

# The libraries: the folder of each brenlux_library call, its name and what it declares.
file(GLOB_RECURSE cmake_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/*.cmake")
list(SORT cmake_files)
set(library_folders "")
foreach(cmake_file IN LISTS cmake_files)
  file(READ "${SOURCE_DIR}/${cmake_file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  if(text MATCHES "brenlux_library\\([ \t\n]*([A-Za-z0-9_]+)([^)]*)\\)")
    set(name "${CMAKE_MATCH_1}")
    string(REGEX MATCHALL "brenlux::[A-Za-z0-9_]+" declared "${CMAKE_MATCH_2}")
    list(TRANSFORM declared REPLACE "^brenlux::" "")
    get_filename_component(folder "${cmake_file}" DIRECTORY)
    list(APPEND library_folders "${folder}")
    set("library_of_${folder}" "${name}")
    set("declared_by_${name}" "${declared}")
  endif()
endforeach()

# The library a file under SOURCE_DIR belongs to: the nearest folder above it with one.
function(library_of path out)
  get_filename_component(folder "${path}" DIRECTORY)
  while(folder)
    if(folder IN_LIST library_folders)
      set(${out} "${library_of_${folder}}" PARENT_SCOPE)
      return()
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}"
  "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc")
list(SORT sources)
set(top_folders "")
foreach(source IN LISTS sources)
  string(REGEX MATCH "^[^/]+" top "${source}")
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  library_of("${source}" library)
  foreach(line IN LISTS includes)
    if(line MATCHES "${system_header}" AND NOT top STREQUAL "platform")
      message("src/${source}: Linux header outside src/platform: ${line}")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    if(NOT line MATCHES "${project_header}")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    string(REGEX MATCH "^[^/]+" header_top "${header}")
    if(header_top STREQUAL "platform" AND NOT top MATCHES "^(app|platform)$")
      message("src/${source}: platform/ is included only by src/app and src/platform: ${line}")
      math(EXPR violations "${violations} + 1")
    elseif(header MATCHES "${root_only_platform}" AND top STREQUAL "app" AND NOT source MATCHES "^app/[^/]+$")
      message("src/${source}: only the app shell includes this platform layer: ${line}")
      math(EXPR violations "${violations} + 1")
    elseif(top STREQUAL "io" AND NOT header_top MATCHES "^(core|io)$")
      message("src/${source}: src/io includes only core and io: ${line}")
      math(EXPR violations "${violations} + 1")
    endif()
    if(NOT EXISTS "${SOURCE_DIR}/${header}" OR NOT header MATCHES "/")
      continue()
    endif()
    if(NOT header_top STREQUAL top)
      list(APPEND top_folders "${top}" "${header_top}")
      list(APPEND "includes_of_${top}" "${header_top}")
      if(NOT DEFINED "example_${top}_${header_top}")
        set("example_${top}_${header_top}" "src/${source} includes ${header}")
      endif()
    endif()
    library_of("${header}" header_library)
    if(library AND header_library AND NOT library STREQUAL header_library
       AND NOT header_library IN_LIST "declared_by_${library}")
      message("src/${source}: includes ${header} of brenlux::${header_library}, which brenlux::${library} does not declare")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

# Folders that reach each other through their includes, one report per group.
list(REMOVE_DUPLICATES top_folders)
list(SORT top_folders)
foreach(folder IN LISTS top_folders)
  if(DEFINED "includes_of_${folder}")
    list(REMOVE_DUPLICATES "includes_of_${folder}")
  endif()
  set(reached "")
  set(pending ${includes_of_${folder}})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST reached)
      list(APPEND reached "${next}")
      list(APPEND pending ${includes_of_${next}})
    endif()
  endwhile()
  set("reaches_${folder}" "${reached}")
endforeach()
set(reported "")
foreach(folder IN LISTS top_folders)
  if(folder IN_LIST reported OR NOT folder IN_LIST "reaches_${folder}")
    continue()
  endif()
  set(group "")
  foreach(other IN LISTS top_folders)
    if(other IN_LIST "reaches_${folder}" AND folder IN_LIST "reaches_${other}")
      list(APPEND group "${other}")
    endif()
  endforeach()
  list(APPEND reported ${group})
  list(JOIN group ", " names)
  message("src/: these folders include each other: ${names}")
  foreach(from IN LISTS group)
    foreach(to IN LISTS group)
      if(DEFINED "example_${from}_${to}")
        message("  ${example_${from}_${to}}")
      endif()
    endforeach()
  endforeach()
  math(EXPR violations "${violations} + 1")
endforeach()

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
  message(FATAL_ERROR "Mend the lines above: keep the Linux calls behind src/platform and every include pointing down.")
endif()
