# Test helpers: every Qt Test suite runs with the same sandboxed environment, and tests
# that need the backend singleton run from an application directory of their own.
find_package(Qt5 5.15 REQUIRED COMPONENTS Test)

set(KELVARA_TEST_TMP ${CMAKE_BINARY_DIR}/tests/tmp)
set(KELVARA_PYTHON /usr/bin/python3)

# Environment of every test: no display, a fixed time zone, settings and runtime files in
# the test's own temporary folder, no session bus.
function(kelvara_test_environment out name)
  set(tmp ${KELVARA_TEST_TMP}/${name})
  file(MAKE_DIRECTORY ${tmp}/home ${tmp}/config ${tmp}/runtime)
  file(CHMOD ${tmp}/runtime PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  set(${out}
    QT_QPA_PLATFORM=offscreen
    TZ=Europe/Berlin
    LC_ALL=C.UTF-8
    HOME=${tmp}/home
    XDG_CONFIG_HOME=${tmp}/config
    XDG_RUNTIME_DIR=${tmp}/runtime
    DBUS_SESSION_BUS_ADDRESS=disabled:
    KELVARA_TEST_TMP=${tmp}
    KELVARA_SOURCE_DIR=${PROJECT_SOURCE_DIR}
    KELVARA_BINARY_DIR=${CMAKE_BINARY_DIR}
    KELVARA_PYTHON=${KELVARA_PYTHON}
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    PARENT_SCOPE)
endfunction()

# Build settings of test code: no optimisation and line tables only (the libraries under test
# keep the build type's flags), and one precompiled header of Qt Test and Qt Widgets, made
# once by the shared test helpers and reused by every suite. Parsing Qt's headers and
# optimising test code took most of the build time.
function(kelvara_test_code target)
  target_compile_options(${target} PRIVATE -O0 -g1)
  if(NOT target STREQUAL "KelvaraTestCommon")
    target_precompile_headers(${target} REUSE_FROM KelvaraTestCommon)
  endif()
  # The suites include their moc output, which leaves AUTOMOC's own source empty: loading
  # the precompiled header (over 200 MB) for it took some 2 s a suite, for nothing.
  get_target_property(bindir ${target} BINARY_DIR)
  set_source_files_properties(${bindir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# Run times in seconds of the suites that wait longest on devices and time-outs.
# CTest starts suites in falling order of cost, so these begin first and none is left alone at
# the end of the run.
set(KELVARA_TEST_COSTS
  tst_cupdateprocess=195 tst_cmainwidget=160 tst_cdiagramwidget=125 tst_cmodbusmaster_lateanswers=95
  tst_cli_release=90 tst_cdatabackend_links=84 tst_cli_update=63 tst_cli_record=63 tst_cli_scan=50
  tst_cflasher_device=49 tst_cli_parameter=48 tst_cmodbusmaster_timing=33 tst_cmodbusmaster_device=31
  tst_ccheckdidprocess=28 tst_cnfcmaster=25 tst_cmodeltransfer=19)

# kelvara_add_test(<name> SOURCES <files...> [LIBS <libs...>] [LABELS <labels...>]
#                  [TIMEOUT <seconds>] [RESOURCE_LOCK <locks...>] [FIXTURES <fixtures...>])
# Adds a Qt Test executable <name> and registers it with CTest.
function(kelvara_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;RESOURCE_LOCK;FIXTURES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt5::Test KelvaraTestCommon ${ARG_LIBS})
  kelvara_test_code(${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  kelvara_test_environment(env ${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
  if(ARG_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${ARG_FIXTURES}")
  endif()
  list(FILTER KELVARA_TEST_COSTS INCLUDE REGEX "^${name}=")
  if(KELVARA_TEST_COSTS)
    string(REPLACE "${name}=" "" cost "${KELVARA_TEST_COSTS}")
    set_tests_properties(${name} PROPERTIES COST ${cost})
  endif()
endfunction()

# kelvara_stage_appdir(<test target> [XML <files...>] [TRANSLATIONS <files...>]
#                      [PLUGINS <targets...>] [LIBS <targets...>] [DEPENDS <targets...>])
# Gives the test executable an application directory of its own under
# <build>/tests/appdirs/<target>: the executable itself, xml/, xml/translations/, plugins/,
# libs/, languages/ and firmware/. The core library is found through the run path.
function(kelvara_stage_appdir target)
  cmake_parse_arguments(ARG "" "" "XML;TRANSLATIONS;PLUGINS;LIBS;DEPENDS" ${ARGN})
  set(appdir ${CMAKE_BINARY_DIR}/tests/appdirs/${target})
  foreach(dir plugins libs xml xml/translations languages firmware)
    file(MAKE_DIRECTORY ${appdir}/${dir})
  endforeach()
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${appdir}
    BUILD_RPATH "${KELVARA_APPDIR}")
  # A target of its own that always runs, so a rebuilt plug-in or fixture is copied even
  # when the test executable itself is not relinked.
  set(cmds)
  foreach(f ${ARG_XML})
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${appdir}/xml/)
  endforeach()
  foreach(f ${ARG_TRANSLATIONS})
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} ${appdir}/xml/translations/)
  endforeach()
  foreach(p ${ARG_PLUGINS})
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${p}> ${appdir}/plugins/)
  endforeach()
  foreach(l ${ARG_LIBS})
    list(APPEND cmds COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:${l}> ${appdir}/libs/)
  endforeach()
  if(cmds)
    add_custom_target(${target}_appdir ${cmds} VERBATIM)
    if(ARG_PLUGINS OR ARG_LIBS OR ARG_DEPENDS)
      add_dependencies(${target}_appdir ${ARG_PLUGINS} ${ARG_LIBS} ${ARG_DEPENDS})
    endif()
    add_dependencies(${target} ${target}_appdir)
  endif()
endfunction()
