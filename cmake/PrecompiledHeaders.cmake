# One precompiled header shared by the libraries and tests that use Qt Quick: the Qt headers most
# of the code includes, parsed once per build instead of once per source file. It is compiled in
# its own target with the same options as every other target (brenlux_target_defaults) and reused
# by the others, so the build holds a single .gch.

set(BRENLUX_PCH_HEADERS
  <QObject> <QString> <QStringList> <QByteArray> <QList> <QHash> <QSet> <QVariant> <QVariantMap>
  <QPointer> <QTimer> <QDateTime> <QUrl> <QDir> <QFile> <QFileInfo>
  <QJsonObject> <QJsonArray> <QJsonDocument> <QCoreApplication>
  <QGuiApplication> <QImage> <QRectF> <QPointF> <QWindow> <QScreen>
  <QQmlEngine> <QQuickItem> <QQuickWindow>
  <functional> <memory> <optional> <chrono>)

# The Qt modules those headers come from; a target gets the precompiled header only when it
# links all of them anyway, so no target sees a header its own dependencies don't give it.
set(BRENLUX_PCH_QT Qt6::Core Qt6::Gui Qt6::Network Qt6::Qml Qt6::Quick)

option(BRENLUX_PCH "Precompile the common Qt headers" ON)

if(BRENLUX_PCH)
  # The target needs a C++ source of its own for CMake to make the header for C++.
  file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/brenlux_pch.cpp CONTENT "// Only the precompiled header.\n")
  add_library(brenlux_pch OBJECT ${PROJECT_BINARY_DIR}/brenlux_pch.cpp)
  target_link_libraries(brenlux_pch PRIVATE ${BRENLUX_PCH_QT})
  target_precompile_headers(brenlux_pch PRIVATE ${BRENLUX_PCH_HEADERS})
  brenlux_target_defaults(brenlux_pch)
endif()

# Every library and test target (direct and indirect) it links, aliases resolved.
function(_brenlux_link_closure target out)
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      if(links)
        foreach(link IN LISTS links)
          # Qt's and CMake's link items may be wrapped in $<LINK_ONLY:...>.
          string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
          if(TARGET ${link})
            list(APPEND queue ${link})
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Gives the shared precompiled header to every target brenlux_library and brenlux_test made that
# links all of BRENLUX_PCH_QT. Called once, after every folder was added.
function(brenlux_apply_precompiled_headers)
  if(NOT BRENLUX_PCH)
    return()
  endif()
  set(needed "")
  foreach(qt IN LISTS BRENLUX_PCH_QT)
    get_target_property(aliased ${qt} ALIASED_TARGET)
    if(aliased)
      list(APPEND needed ${aliased})
    else()
      list(APPEND needed ${qt})
    endif()
  endforeach()
  get_property(candidates GLOBAL PROPERTY BRENLUX_PCH_CANDIDATES)
  foreach(target IN LISTS candidates)
    _brenlux_link_closure(${target} closure)
    set(links_all TRUE)
    foreach(qt IN LISTS needed)
      if(NOT qt IN_LIST closure)
        set(links_all FALSE)
      endif()
    endforeach()
    if(links_all)
      target_precompile_headers(${target} REUSE_FROM brenlux_pch)
    endif()
  endforeach()
endfunction()
