# Files whose text names an installed path are written when they are installed, not when the
# build is configured: `cmake --install build --prefix DIR` and cpack then name the right place.

include(GNUInstallDirs)

# brenlux_install_configured(<input> <file name> <destination> [<VAR> <value with <prefix>> ...])
# Installs <input> as <destination>/<file name>, with @VAR@ replaced by <value> at install time.
# In <destination> and the values, <prefix> stands for the install prefix and <sysconfdir> for the
# system configuration folder that belongs to it (/etc for the prefix /usr, as GNUInstallDirs has it).
# A variable whose name ends in _EXEC is a program path for a desktop entry's Exec key, quoted when
# it holds a space.
function(brenlux_install_configured input name destination)
  get_filename_component(input "${input}" ABSOLUTE)
  set(code "include(\"${PROJECT_SOURCE_DIR}/cmake/BrenluxInstallPaths.cmake\")\n")
  set(values ${ARGN})
  while(values)
    list(POP_FRONT values variable value)
    string(APPEND code "brenlux_installed_path(${variable} \"${value}\")\n")
  endwhile()
  string(APPEND code
    "brenlux_installed_path(_destination \"${destination}\")\n"
    "if(NOT IS_ABSOLUTE \"\${_destination}\")\n"
    "  message(FATAL_ERROR \"Not an absolute install folder: \${_destination}\")\n"
    "endif()\n"
    "brenlux_install_staged(\"${input}\" \"${name}\" \"\${_destination}\")\n")
  install(CODE "${code}")
endfunction()
