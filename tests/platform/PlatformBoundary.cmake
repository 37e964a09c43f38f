# Keeps the layers of src/ in their order. Each folder under src/ is one layer and includes and
# imports only its own layer and those below it; from the ground up (`layers` below):
#
#   core           subscriptions, queues, clocks, logging, JSON
#   io             store, calendar, xdg, proc, instance, net: SQLite, files, /proc, HTTP (core only)
#   panels         the side panels' engine: windows, geometry, morph, toasts, panel errors
#   preferences    stored preferences
#   ui             the kit: controls, theme, menus, the undo card, the panel surface
#   system         running apps and permissions
#   tabs           browser tabs
#   ai_usage       AI usage readers
#   left_panel     the left panel's model and views (the workspaces' views through a hook)
#   library        pins, recents and workspaces: the model, its menus, the library window
#   workspaces     the workspaces' views
#   persistence    the stores
#   services       activity, calendar, now playing, the right panel's records, updates, launch
#                  at login
#   right_panel    the right panel and its details
#   settings       the settings window
#   onboarding     the first run
#   platform       the Linux adapters: X11, D-Bus, AT-SPI, audio, XSMP, sockets, launcher
#   app            the composition root, the only one that fills the adapters in
#
# The rules, over every C++ and QML file under SOURCE_DIR:
# - Only src/platform/ talks to X11, D-Bus and the other Linux services: elsewhere no file
#   includes their headers (xcb, Xlib, xkbcommon, QtDBus, libpulse) and no folder links them.
# - "platform/..." is included only under src/app and src/platform, and platform/x11,
#   platform/dbus and platform/xsmp only by the composition root (the files directly in src/app/).
# - Every folder is a layer, and no include points to a layer above its file's (so src/io
#   includes only core and io). No QML file imports a module of a layer above its own: `import
#   Brenlux.X` is read through the table of modules below, and a module missing from it fails.
# - No two top folders include each other, directly or through others.
# - A file that includes a header of another project library declares that library in its own
#   library's DEPENDS or PRIVATE_DEPENDS. A header belongs to the brenlux_header_library that
#   lists it, else to the brenlux_library in the nearest CMakeLists.txt.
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

set(layers core io panels preferences ui system tabs ai_usage left_panel library workspaces persistence services
  right_panel settings onboarding platform app)
# The QML modules, as "Brenlux.<name>=<folder that registers it>".
set(qml_modules Panels=panels Ui=ui LibraryMenus=ui LeftPanel=left_panel LibraryWindow=library Workspaces=workspaces
  RightPanel=right_panel Settings=settings Onboarding=onboarding)
foreach(entry IN LISTS qml_modules)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 module)
  list(GET entry 1 folder)
  set("folder_of_module_${module}" "${folder}")
endforeach()

set(violations 0)

# The layer of a file under SOURCE_DIR (its top folder), "" for a file directly in it. A folder
# that is no layer is reported once.
set(unplaced "")
function(layer_of path out)
  set(${out} "" PARENT_SCOPE)
  if(NOT path MATCHES "^([^/]+)/")
    return()
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  if(NOT CMAKE_MATCH_1 IN_LIST layers AND NOT CMAKE_MATCH_1 IN_LIST unplaced)
    message("src/${CMAKE_MATCH_1}/: a folder in no layer: give it its place in the layers of PlatformBoundary.cmake")
    math(EXPR violations "${violations} + 1")
    set(violations "${violations}" PARENT_SCOPE)
    list(APPEND unplaced "${CMAKE_MATCH_1}")
    set(unplaced "${unplaced}" PARENT_SCOPE)
  endif()
endfunction()

# Whether layer `to` stands above layer `from` (false when either is no layer).
function(is_above from to out)
  list(FIND layers "${from}" from_index)
  list(FIND layers "${to}" to_index)
  if(from_index GREATER_EQUAL 0 AND to_index GREATER from_index)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The libraries: the folder of each brenlux_library call, its name and what it declares, and the
# headers of each brenlux_header_library call beside it.
file(GLOB_RECURSE cmake_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/CMakeLists.txt" "${SOURCE_DIR}/*.cmake")
list(SORT cmake_files)
set(library_folders "")
foreach(cmake_file IN LISTS cmake_files)
  file(READ "${SOURCE_DIR}/${cmake_file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  get_filename_component(folder "${cmake_file}" DIRECTORY)
  string(REGEX MATCHALL "brenlux_(header_)?library\\([^)]*\\)" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX MATCH "^brenlux_(header_)?library\\([ \t\n]*([A-Za-z0-9_]+)([^)]*)\\)" call "${call}")
    set(header_only "${CMAKE_MATCH_1}")
    set(name "${CMAKE_MATCH_2}")
    set(arguments "${CMAKE_MATCH_3}")
    string(REGEX MATCHALL "brenlux::[A-Za-z0-9_]+" declared "${arguments}")
    list(TRANSFORM declared REPLACE "^brenlux::" "")
    set("declared_by_${name}" "${declared}")
    if(header_only)
      string(REGEX REPLACE "^.*SOURCES" "" headers "${arguments}")
      string(REGEX REPLACE "DEPENDS.*$" "" headers "${headers}")
      string(REGEX MATCHALL "[^ \t\n]+" headers "${headers}")
      foreach(header IN LISTS headers)
        set("library_of_file_${folder}/${header}" "${name}")
      endforeach()
    else()
      list(APPEND library_folders "${folder}")
      set("library_of_${folder}" "${name}")
    endif()
  endforeach()
endforeach()

# The library a file under SOURCE_DIR belongs to: the header library that names it, else the
# nearest folder above it with a library.
function(library_of path out)
  if(DEFINED "library_of_file_${path}")
    set(${out} "${library_of_file_${path}}" PARENT_SCOPE)
    return()
  endif()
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
  layer_of("${source}" top)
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
    else()
      is_above("${top}" "${header_top}" upward)
      if(upward)
        message("src/${source}: includes ${header_top}, a layer above ${top}: ${line}")
        math(EXPR violations "${violations} + 1")
      endif()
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

# QML imports of the project's modules.
file(GLOB_RECURSE qml_files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.qml")
list(SORT qml_files)
foreach(qml_file IN LISTS qml_files)
  layer_of("${qml_file}" top)
  file(STRINGS "${SOURCE_DIR}/${qml_file}" imports REGEX "^[ \t]*import[ \t]+Brenlux\\.")
  foreach(line IN LISTS imports)
    string(REGEX MATCH "Brenlux\\.([A-Za-z0-9_]+)" module "${line}")
    set(module "${CMAKE_MATCH_1}")
    if(NOT DEFINED "folder_of_module_${module}")
      message("src/${qml_file}: imports a module the table of QML modules does not name: ${line}")
      math(EXPR violations "${violations} + 1")
      continue()
    endif()
    is_above("${top}" "${folder_of_module_${module}}" upward)
    if(upward)
      message("src/${qml_file}: imports ${folder_of_module_${module}}, a layer above ${top}: ${line}")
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
