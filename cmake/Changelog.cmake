# Runs inside the install script: installs <destination>/changelog.gz, one entry naming the installed
# version and the commit it was built from, compressed as Debian keeps changelogs.
include("${CMAKE_CURRENT_LIST_DIR}/PackageVersion.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/BrenluxInstallPaths.cmake")

function(brenlux_install_changelog version header contact destination)
  brenlux_package_version(full "${version}" "${header}")
  brenlux_build_header_value(commit "${header}" BRENLUX_BUILD_COMMIT)
  if(NOT commit STREQUAL "")
    set(commit " (commit ${commit})")
  endif()
  string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
  set(BRENLUX_CHANGELOG
    "brenlux (${full}) unstable; urgency=medium\n\n  * Build ${full}${commit}.\n\n -- ${contact}  ${date}\n")
  brenlux_staging_folder(staged)
  file(WRITE "${staged}/changelog" "${BRENLUX_CHANGELOG}")
  execute_process(COMMAND gzip -9n changelog WORKING_DIRECTORY "${staged}" RESULT_VARIABLE packed)
  if(NOT packed EQUAL 0)
    file(REMOVE_RECURSE "${staged}")
    message(FATAL_ERROR "gzip could not compress the changelog")
  endif()
  file(INSTALL DESTINATION "${destination}" TYPE FILE FILES "${staged}/changelog.gz")
  file(REMOVE_RECURSE "${staged}")
endfunction()
