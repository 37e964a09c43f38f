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
