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

# The Qt modules those headers come from; a target gets the precompiled header only when its
# dependencies give it all of them anyway, so no target sees a header it did not ask for.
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

# The targets whose usage requirements reach the compilation of `target`: the ones it links itself,
# then, from each of those, the ones it links publicly (not those wrapped in $<LINK_ONLY:...>, which
# only reach the final link), aliases resolved.
function(_brenlux_compile_closure target out)
  set(seen "")
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue "")
  endif()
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
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(links)
      foreach(link IN LISTS links)
        if(TARGET ${link})
          list(APPEND queue ${link})
        endif()
      endforeach()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Gives the shared precompiled header to every target brenlux_library and brenlux_test made whose
# compilation sees all of BRENLUX_PCH_QT and no system macro of a dependency. Called once, after every
# folder was added.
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
    _brenlux_compile_closure(${target} closure)
    set(fits TRUE)
    foreach(qt IN LISTS needed)
      if(NOT qt IN_LIST closure)
        set(fits FALSE)
      endif()
    endforeach()
    # A system macro that a dependency defines for its users (libpulse's -D_REENTRANT) changes
    # what the system headers declare, and GCC then refuses the header made without it.
    foreach(dependency IN LISTS closure)
      get_target_property(options ${dependency} INTERFACE_COMPILE_OPTIONS)
      if(options AND options MATCHES "(^|;)-D_")
        set(fits FALSE)
      endif()
    endforeach()
    if(fits)
      target_precompile_headers(${target} REUSE_FROM brenlux_pch)
    endif()
  endforeach()
endfunction()
