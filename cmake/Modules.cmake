# breakin_module(<name> DEPS <libs...>)
#   One static library from every .cpp under the calling folder.
#   Headers are included as "<folder under src>/<file>.h".
# Component types register themselves by name from static initialisers, so
# programs link our module libraries whole: nothing may be dropped. Every
# mention of a module, direct or transitive, carries the same feature so the
# linker sees each library once. External targets (with "::") link as usual.
function(_breakin_link target scope)
  foreach(_lib ${ARGN})
    if(_lib MATCHES "::" OR _lib IN_LIST CMAKE_DL_LIBS OR _lib MATCHES "^-")
      target_link_libraries(${target} ${scope} ${_lib})
    else()
      target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${_lib}>")
    endif()
  endforeach()
endfunction()

function(breakin_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  _breakin_link(${name} PUBLIC ${M_DEPS})
endfunction()

function(breakin_link_whole target)
  _breakin_link(${target} PRIVATE ${ARGN})
endfunction()

# breakin_test(<name> SOURCES <files...> DEPS <module libs...> [LIBS <other libs>])
function(breakin_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  breakin_link_whole(${name} ${T_DEPS})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "BREAKIN_TEST=1")
endfunction()

# breakin_bench(<name> SOURCES <files...> DEPS <module libs...> [LIBS <other libs>])
function(breakin_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  breakin_link_whole(${name} ${B_DEPS})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
endfunction()
