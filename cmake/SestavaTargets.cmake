# Shared compile settings and helpers for the project's targets.

add_library(sestava_warnings INTERFACE)
add_library(Sestava::Warnings ALIAS sestava_warnings)
target_compile_options(sestava_warnings INTERFACE
  $<$<CXX_COMPILER_ID:GNU,Clang>:-Wall -Wextra -Wpedantic -Wno-missing-field-initializers>
  # The same warning under each compiler's own name (the fuzz build uses clang).
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  $<$<CXX_COMPILER_ID:Clang>:-Wshadow-uncaptured-local>)
target_compile_definitions(sestava_warnings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)

# sestava_library(NAME ALIAS SOURCES... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose public headers are included as "<folder>/<header>.h"
# relative to src/.
function(sestava_library name alias)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  add_library(${alias} ALIAS ${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/src/engine ${PROJECT_SOURCE_DIR}/src/ui)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE Sestava::Warnings ${ARG_PRIVATE_LIBS})
endfunction()

# sestava_test(NAME SOURCES... LIBS... [LABELS ...] [ENVIRONMENT ...])
# A QtTest executable run by CTest offscreen with Czech locale and fixed time zone.
function(sestava_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test Sestava::Warnings ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    SESTAVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    SESTAVA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
    SESTAVA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
    LABELS "${ARG_LABELS}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=cs_CZ.UTF-8;LC_ALL=C.UTF-8;TZ=Europe/Prague;QT_LOGGING_RULES=qt.qpa.*=false;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime;${ARG_ENVIRONMENT}")
endfunction()

# Adds the listed subdirectories that exist, so that a folder can be added
# to the tree before its code lands.
macro(sestava_subdirectories)
  foreach(sub ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
    endif()
  endforeach()
endmacro()
