# A Debian package of the installed tree: `cpack -G DEB` in the build folder.
# Its library dependencies come from dpkg-shlibdeps (libqt6svg6 among them); what the app loads
# at run time without linking it is named here: the QML modules its views import and the modules
# those import (Qt's xcb platform, SVG and TLS plugins come with the Qt libraries it links, the
# SQLite driver does not), and the PulseAudio client library, opened when the sound outputs are first asked for.
# install_tests checks both lists against the build machine's packages.

set(CPACK_PACKAGE_NAME brenlux)
set(CPACK_PACKAGE_VENDOR Dorvalmenkite)
set(CPACK_PACKAGE_CONTACT "${BRENLUX_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side panels for your open apps, tabs and AI usage")
# The extended description in lines of Debian's width (under 80 characters).
set(CPACK_PACKAGE_DESCRIPTION "Brenlux lives in the tray and keeps two panels at the sides of the screen:
a switcher over the running apps with their browser tabs, pins, recents and
workspaces, and widgets with the usage limits of AI coding tools, time per app,
calendar events and media controls.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# cpack reads the build number when it packs (cmake/PackageVersion.cmake): 0.1.0+610.
get_property(brenlux_build_header_dir GLOBAL PROPERTY brenlux_build_header_dir)
set(brenlux_build_header ${brenlux_build_header_dir}/BuildNumber.h)
configure_file(${PROJECT_SOURCE_DIR}/cmake/PackageConfig.cmake.in ${PROJECT_BINARY_DIR}/BrenluxPackageConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/BrenluxPackageConfig.cmake)
# The install rules name installed paths in what they write (the menu entry's Exec, the browser
# manifests' host): the package is staged with DESTDIR under its real prefix.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, qml6-module-qtqml, qml6-module-qtquick, qml6-module-qtquick-templates, \
qml6-module-qtquick-controls, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, qml6-module-qtqml-models, libpulse0")
# The usage services' HTTPS checks servers against the system's certificates; web links open
# through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates, xdg-utils")
# The browsers' manifests under /etc are configuration files: `apt remove` leaves them (a browser
# then finds no host and says so), `apt purge` removes them.
get_property(brenlux_conffiles GLOBAL PROPERTY brenlux_package_conffiles)
list(JOIN brenlux_conffiles "\n" brenlux_conffiles)
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/debian/conffiles CONTENT "${brenlux_conffiles}\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/debian/conffiles)

include(CPack)
