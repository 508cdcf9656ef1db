# Helpers shared by every area: one static library per area, one test executable per area,
# Qt's headers precompiled once and reused.

add_library(billing_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch.cpp)
# Every target links the same Qt modules, so that all of them can reuse one precompiled header.
target_link_libraries(billing_pch PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Sql Qt6::PrintSupport Qt6::Network)
target_precompile_headers(billing_pch PRIVATE
  <QString> <QStringList> <QVariant> <QVector> <QHash> <QDateTime> <QObject> <QWidget>
  <memory> <vector> <string> <optional> <functional>)

# moc runs only for the targets that say they need it: an area's library unless it says NO_MOC, a test
# executable that says MOC. Elsewhere it would only compile an empty unit against the precompiled header.

# billing_add_library(name [NO_MOC] SOURCES ... [ALONE ...] [LIBS ...])
# An area's sources are compiled several to a unit, as the test files are: a source's compile time is
# mostly the headers, templates and debug information it shares with its neighbours, not its own code.
# A source whose file-local names are also another source's of the area is listed under ALONE and
# compiled by itself. -DBILLING_UNITY_BATCH=1 compiles every source alone.
set(BILLING_UNITY_BATCH 8 CACHE STRING "Sources of an area compiled together in one unit (1: each alone)")
function(billing_add_library name)
  cmake_parse_arguments(A "NO_MOC" "" "SOURCES;ALONE;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES} ${A_ALONE})
  if(NOT A_NO_MOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  set_source_files_properties(${A_ALONE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC billing_pch ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM billing_pch)
  if(BILLING_UNITY_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BILLING_UNITY_BATCH})
  endif()
endfunction()

# billing_add_test(name SOURCES ... [LIBS ...]): a GoogleTest executable whose tests CTest runs in
# parallel. The display is the environment's QT_QPA_PLATFORM, offscreen when it names none (the
# tests' main sets that), so the same tests run on a real X display too (xcb under xvfb-run).
# Called from tests/CMakeLists.txt's own scope (areas are included, not added as subdirectories),
# so that every test target can share one precompiled header.
# Test files are compiled four to a unit (a unity build): most of a test file's compile time is the
# headers and templates it shares with its neighbours. So a test file's own helpers must not share a
# name with another file's of the same executable (the anonymous namespaces of a unit are one): a
# helper several files need goes into the area's fixture header, and a file with names of its own
# like its neighbours' puts them in a namespace named after it. -DBILLING_TEST_UNITY_BATCH=1
# compiles every file alone.
set(BILLING_TEST_UNITY_BATCH 4 CACHE STRING "Test files compiled together in one unit (1: each alone)")
# The folder where the test run records the statement texts it sends.
set(BILLING_STATEMENT_RECORD "${CMAKE_BINARY_DIR}/statement-record")
# Test files rarely declare classes of their own for moc; a test executable whose files do says MOC.
# ON_DISPLAY: the executable's tests type into windows; CI runs them on a virtual display with a
# window manager as well (label "display", scripts/test.sh). PROPERTIES: further test properties of
# one value each (TIMEOUT 600 ...), set on every test of the executable.
function(billing_add_test name)
  cmake_parse_arguments(A "MOC;ON_DISPLAY;UNRECORDED" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  if(A_MOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
  endif()
  target_link_libraries(${name} PRIVATE billing_test_support ${A_LIBS})
  target_precompile_headers(${name} REUSE_FROM billing_test_support)
  # Test files compiled several to a unit are included files to the compiler, which then warns of every
  # fixture of a file's own anonymous namespace that its tests derive from: a warning about types
  # shared by several units through a header, which a test file never is.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  endif()
  if(BILLING_TEST_UNITY_BATCH GREATER 1)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BILLING_TEST_UNITY_BATCH})
  endif()
  # Every test records the statement texts it sends; the portability check reads them after the
  # last test of the run (tests/database/tests.cmake). The engine's own tests (UNRECORDED) feed its
  # adapter texts the program never sends.
  set(props)
  if(A_ON_DISPLAY)
    list(APPEND props LABELS display)
  endif()
  if(NOT A_UNRECORDED)
    list(APPEND props ENVIRONMENT "BILLING_STATEMENT_RECORD=${BILLING_STATEMENT_RECORD}" FIXTURES_REQUIRED statement_record)
  endif()
  if(props)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props})
  else()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST)
  endif()
  # Further labels and properties are set on the tests once discovered (a list does not pass through
  # the discovery's properties whole).
  if(A_LABELS OR A_PROPERTIES)
    set(extra)
    if(A_LABELS)
      set(labels ${A_LABELS})
      if(A_ON_DISPLAY)
        list(APPEND labels display)
      endif()
      set(extra "LABELS \"${labels}\"")
    endif()
    list(JOIN A_PROPERTIES " " more)
    set(labels_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake")
    file(WRITE "${labels_file}" "set_tests_properties(\${${name}_TESTS} PROPERTIES ${extra} ${more})\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${labels_file}")
  endif()
endfunction()
