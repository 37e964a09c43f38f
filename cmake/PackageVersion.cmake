# The version a package and its changelog carry: the project's version and the build number the
# About page shows, "0.1.0+610" (a later commit counts higher, so a newer package replaces an
# older one); the project's version alone when the build has no number.
# Both come from the build number header the build writes (src/preferences/generated/BuildNumber.h).

# Sets <variable> to the text of the header's #define <name> "text", empty when there is none.
function(brenlux_build_header_value variable header name)
  set(value "")
  if(EXISTS "${header}")
    file(STRINGS "${header}" line REGEX "#define ${name} \"")
    if(line MATCHES "\"([0-9A-Za-z]+)\"")
      set(value "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

function(brenlux_package_version variable version header)
  brenlux_build_header_value(number "${header}" BRENLUX_BUILD)
  if(number STREQUAL "")
    set(${variable} "${version}" PARENT_SCOPE)
  else()
    set(${variable} "${version}+${number}" PARENT_SCOPE)
  endif()
endfunction()
