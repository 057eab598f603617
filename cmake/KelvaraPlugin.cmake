# Device plug-ins compile in their own private copy of the shared classes: they link the
# static, hidden-visibility builds of those classes and export nothing but Qt's two
# plug-in entry points.
set(KELVARA_PLUGIN_VERSION_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/plugin.version)

# kelvara_shared_static(<target> SOURCES <files...>)
# The static PIC copy of shared sources for the plug-ins: same files, empty export macro.
function(kelvara_shared_static target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(${target} PUBLIC KELVARA_STATIC)
endfunction()

# kelvara_add_plugin(<name> [OUTPUT_DIR <dir>] SOURCES <files...> LIBS <static libs and Qt>)
# Builds plugin_<name>.so as a MODULE library.
function(kelvara_add_plugin name)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR ${KELVARA_APPDIR}/plugins)
  endif()
  set(target plugin_${name})
  add_library(${target} MODULE ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${KELVARA_PLUGIN_VERSION_SCRIPT})
  target_compile_definitions(${target} PRIVATE KELVARA_STATIC QT_PLUGIN)
  target_link_libraries(${target} PRIVATE ${ARG_LIBS})
  target_link_options(${target} PRIVATE
    -Wl,--exclude-libs,ALL
    -Wl,--version-script=${KELVARA_PLUGIN_VERSION_SCRIPT})
endfunction()
