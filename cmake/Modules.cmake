# Component types register themselves by name from static initialisers, so a
# program must take every object file of every module it links, even those
# nothing refers to. Modules link each other as plain static libraries; each
# program adds its whole module closure once, inside --whole-archive, ahead of
# the normal link items (which then pull nothing twice).

# breakin_module(<name> DEPS <libs...>)
#   One static library from every .cpp under the calling folder.
#   Headers are included as "<folder under src>/<file>.h".
function(breakin_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set(_mods "")
  foreach(_d ${M_DEPS})
    if(NOT _d MATCHES "::" AND NOT _d IN_LIST CMAKE_DL_LIBS AND NOT _d MATCHES "^-")
      list(APPEND _mods ${_d})
    endif()
  endforeach()
  set_property(TARGET ${name} PROPERTY BREAKIN_MODULE_DEPS "${_mods}")
  set_property(GLOBAL APPEND PROPERTY BREAKIN_MODULES ${name})
endfunction()

function(_breakin_closure out)
  set(_seen "")
  set(_todo ${ARGN})
  while(_todo)
    list(POP_FRONT _todo _m)
    if(_m IN_LIST _seen OR NOT TARGET ${_m})
      continue()
    endif()
    get_target_property(_type ${_m} TYPE)
    if(NOT _type STREQUAL "STATIC_LIBRARY")
      continue()
    endif()
    list(APPEND _seen ${_m})
    get_target_property(_deps ${_m} BREAKIN_MODULE_DEPS)
    if(_deps)
      list(APPEND _todo ${_deps})
    endif()
  endwhile()
  set(${out} ${_seen} PARENT_SCOPE)
endfunction()

# Runs once every folder is read, when every module target exists.
function(_breakin_apply_whole target)
  _breakin_closure(_all ${ARGN})
  set(_opts "LINKER:--whole-archive")
  foreach(_m ${_all})
    list(APPEND _opts "$<TARGET_FILE:${_m}>")
  endforeach()
  list(APPEND _opts "LINKER:--no-whole-archive")
  target_link_options(${target} PRIVATE ${_opts})
endfunction()

function(breakin_link_whole target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL _breakin_apply_whole ${target} ${ARGN})")
endfunction()

# breakin_test(<name> [GL] SOURCES <files...> DEPS <module libs...> [LIBS <other libs>])
#   GL: the program opens real GL windows. The system's GL driver and D-Bus
#   keep allocations to the end of the process (from modules they unload), so
#   the leak checker is off for these programs; address errors still abort.
function(breakin_test name)
  cmake_parse_arguments(T "GL" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/TestTempDir.cpp)
  # Each build tree's tests keep their files in a temporary folder of their
  # own, so two suites run at once (say the default and the sanitizer trees)
  # never share, or delete, each other's data folders.
  # Only the one small file carries the path, so the compiler cache serves the
  # test sources to a clone in any folder.
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/test-tmp")
  set_source_files_properties(${PROJECT_SOURCE_DIR}/tests/TestTempDir.cpp PROPERTIES
    COMPILE_DEFINITIONS BREAKIN_TEST_TMPDIR="${CMAKE_BINARY_DIR}/test-tmp/")
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  breakin_link_whole(${name} ${T_DEPS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  set(_props ENVIRONMENT "BREAKIN_TEST=1")
  if(T_GL)
    list(APPEND _props ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=0:abort_on_error=1")
  endif()
  gtest_discover_tests(${name} NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 PROPERTIES ${_props})
endfunction()

# breakin_asset_dir(<files...>)
#   The source folder's assets/ as BREAKIN_ASSET_DIR, on just these files (an
#   absolute path on a compile line keeps the compiler cache from serving the
#   file to a clone in another folder).
function(breakin_asset_dir)
  set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_DEFINITIONS
    BREAKIN_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
endfunction()

# breakin_bench(<name> SOURCES <files...> DEPS <module libs...> [LIBS <other libs>])
function(breakin_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  breakin_link_whole(${name} ${B_DEPS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
