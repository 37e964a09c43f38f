# A Debian package of the installed tree: `cpack -G DEB` in the build folder.
# Its library dependencies come from dpkg-shlibdeps; what the app loads at run time without
# linking it (Qt's xcb platform, the QML modules, the SQLite driver) is named here.

set(CPACK_PACKAGE_NAME brenlux)
set(CPACK_PACKAGE_VENDOR Dorvalmenkite)
set(CPACK_PACKAGE_CONTACT "Brenlux developers <brenlux@dorvalmenkite.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Side panels for your open apps, tabs and AI usage")
set(CPACK_PACKAGE_DESCRIPTION "Brenlux lives in the tray and keeps two panels at the sides of the screen: \
a switcher over the running apps with their browser tabs, pins, recents and workspaces, and widgets \
with the usage limits of AI coding tools, time per app, calendar events and media controls.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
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
  "qt6-qpa-plugins, libqt6sql6-sqlite, libqt6svg6, qml6-module-qtquick, qml6-module-qtquick-templates, \
qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, qml6-module-qtquick-window, \
qml6-module-qtqml-workerscript, qml6-module-qtqml-models")

include(CPack)
