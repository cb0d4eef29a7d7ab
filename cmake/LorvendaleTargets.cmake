# Shared helpers for the build of libraries, tests and benchmarks.

# Qt and standard headers that nearly every source includes: parsing them is most of the time a
# source takes to compile, so they are compiled once, and every library and suite takes that copy.
set(LORVENDALE_COMMON_HEADERS
  <QByteArray> <QCoreApplication> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject>
  <QPointer> <QSet> <QString> <QStringList> <QTimer> <QUrl> <QVariant> <QVariantMap>
  <QColor> <QImage> <QPainter> <QWidget>
  <algorithm> <functional> <memory> <optional>)

# The copy is compiled with the Qt modules every library and suite has and no more: a target
# may define more (a module's name, a suite's folder), which the copy's headers never read, but
# none may lack a definition the copy was made with.
function(lorvendale_add_common_headers)
  if(NOT LORVENDALE_PRECOMPILE_HEADERS)
    return()
  endif()
  add_library(LorvendaleCommonHeaders OBJECT ${CMAKE_SOURCE_DIR}/cmake/CommonHeaders.cpp)
  target_link_libraries(LorvendaleCommonHeaders PRIVATE Qt6::Widgets)
  target_precompile_headers(LorvendaleCommonHeaders PRIVATE ${LORVENDALE_COMMON_HEADERS})
endfunction()

function(lorvendale_precompile_headers target)
  if(LORVENDALE_PRECOMPILE_HEADERS)
    target_precompile_headers(${target} REUSE_FROM LorvendaleCommonHeaders)
  endif()
endfunction()

# lorvendale_add_test(<name> SOURCES <files...> [LIBS <targets...>] [RESOURCES <qrc files...>] [LABELS <labels...>] [TIMEOUT <s>]
#                     [RESOURCE_LOCK <names...>] [XVFB])
# One QtTest executable per suite, registered with CTest under its own name. Suites that share
# something of the machine (the agent's bus name, for one) name it as a lock and never run at once.
# XVFB runs the suite on a private X server (xvfb-run) with the X11 platform instead of the
# offscreen one.
function(lorvendale_add_test name)
  cmake_parse_arguments(ARG "XVFB" "TIMEOUT" "SOURCES;LIBS;RESOURCES;LABELS;ENVIRONMENT;RESOURCE_LOCK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${ARG_RESOURCES})
  target_link_libraries(${name} PRIVATE LorvendaleTestSupport Qt6::Test ${ARG_LIBS})
  lorvendale_precompile_headers(${name})
  # Each suite gets a session bus of its own: settings and layout changes are announced on the
  # bus, and suites running side by side must not hear each other's.
  find_program(DBUS_RUN_SESSION dbus-run-session REQUIRED)
  if(ARG_XVFB)
    find_program(XVFB_RUN xvfb-run REQUIRED)
    add_test(NAME ${name} COMMAND ${DBUS_RUN_SESSION} -- ${XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:${name}>)
    list(APPEND ARG_ENVIRONMENT QT_QPA_PLATFORM=xcb)
    # xvfb-run -a can pick the same display twice when started at the same moment.
    list(APPEND ARG_RESOURCE_LOCK xvfb)
  else()
    add_test(NAME ${name} COMMAND ${DBUS_RUN_SESSION} -- $<TARGET_FILE:${name}>)
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENVIRONMENT}")
  endif()
  if(ARG_RESOURCE_LOCK)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
  endif()
endfunction()

# Adds every direct subfolder that has a CMakeLists.txt, in name order, so that folders of
# their own join the build without edits elsewhere. Names in FIRST come first.
function(lorvendale_add_child_directories)
  cmake_parse_arguments(ARG "" "" "FIRST" ${ARGN})
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  list(REMOVE_ITEM children ${ARG_FIRST})
  foreach(child IN LISTS ARG_FIRST children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# The automatic moc step reruns only when a file it read last time changes, so a header that a
# folder adds later would never be moc'ed in an existing build folder. At the end of each
# configure, a target whose list of sources has changed loses its moc time stamp, which makes
# the step run again.
function(lorvendale_moc_follows_sources target)
  # Deferred arguments are read when the call runs, so the name goes in as text now.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL _lorvendale_refresh_moc [[${target}]])")
endfunction()

function(_lorvendale_refresh_moc target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(binary_dir ${target} BINARY_DIR)
  list(SORT sources)
  string(JOIN "\n" listing ${sources})
  set(list_file ${binary_dir}/${target}_sources.txt)
  set(previous "")
  if(EXISTS ${list_file})
    file(READ ${list_file} previous)
  endif()
  if(NOT previous STREQUAL listing)
    file(WRITE ${list_file} "${listing}")
    file(REMOVE ${binary_dir}/${target}_autogen/timestamp)
  endif()
endfunction()

# lorvendale_add_subsystem(<folder> <library> [LIBS <targets...>])
# A shared library of every source below the folder; nothing when the folder has none yet.
function(lorvendale_add_subsystem folder library)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  if(NOT sources)
    return()
  endif()
  add_library(${library} SHARED ${sources})
  lorvendale_moc_follows_sources(${library})
  lorvendale_precompile_headers(${library})
  target_include_directories(${library} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${library} PUBLIC LorvendaleCore KestroCore LorvendalePlatform ${ARG_LIBS})
endfunction()
