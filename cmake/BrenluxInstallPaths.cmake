# Runs inside the install script, where CMAKE_INSTALL_PREFIX is the prefix actually installed to.

# Sets <variable> to <pattern> with <prefix> and <sysconfdir> replaced.
function(brenlux_installed_path variable pattern)
  set(prefix "${CMAKE_INSTALL_PREFIX}")
  if(prefix STREQUAL "/usr")
    set(sysconfdir "/etc")
  else()
    set(sysconfdir "${prefix}/etc")
  endif()
  string(REPLACE "<prefix>" "${prefix}" pattern "${pattern}")
  string(REPLACE "<sysconfdir>" "${sysconfdir}" pattern "${pattern}")
  if(variable MATCHES "_EXEC$" AND pattern MATCHES "[ \t]")
    set(pattern "\"${pattern}\"")
  endif()
  set(${variable} "${pattern}" PARENT_SCOPE)
endfunction()

# Sets <variable> to a new folder under the temporary folder, for files made during the install.
# The install writes nothing into the build folder (which `sudo cmake --install` would leave owned
# by root), and installs to different prefixes at the same time do not share a file. The caller
# removes the folder.
function(brenlux_staging_folder variable)
  set(temporary "$ENV{TMPDIR}")
  if(NOT IS_DIRECTORY "${temporary}")
    set(temporary /tmp)
  endif()
  string(RANDOM LENGTH 16 id)
  while(EXISTS "${temporary}/brenlux-install-${id}")
    string(RANDOM LENGTH 16 id)
  endwhile()
  file(MAKE_DIRECTORY "${temporary}/brenlux-install-${id}")
  set(${variable} "${temporary}/brenlux-install-${id}" PARENT_SCOPE)
endfunction()

# Installs <input>, its @VAR@ replaced from the caller's variables, as <destination>/<name>.
macro(brenlux_install_staged input name destination)
  brenlux_staging_folder(_brenlux_staged)
  configure_file("${input}" "${_brenlux_staged}/${name}" @ONLY)
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${_brenlux_staged}/${name}")
  file(REMOVE_RECURSE "${_brenlux_staged}")
endmacro()
