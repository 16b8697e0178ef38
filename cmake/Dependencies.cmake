# Every library comes from Debian 12; scripts/install-deps installs them.
# The browser build (Emscripten, scripts/build-web) takes the same libraries
# built from Debian's own sources into BREAKIN_WEB_DEPS, and the header-only
# ones from the -dev packages; cmake/WebDependencies.cmake makes the targets.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(SDL2 REQUIRED)
find_package(OpenGL REQUIRED)
find_package(GLEW REQUIRED)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

if(BREAKIN_TESTS)
  find_package(GTest REQUIRED)
endif()
if(BREAKIN_BENCH)
  find_package(benchmark REQUIRED)
endif()
# Development mode's inspector: Dear ImGui, with its SDL2 and OpenGL 3 back
# ends built from the sources Debian ships with it (src/platform/devtools).
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
set(BREAKIN_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
set(BREAKIN_IMGUI_BACKEND_HEADERS /usr/include/imgui/backends)
if(NOT EXISTS ${BREAKIN_IMGUI_BACKENDS}/imgui_impl_sdl.cpp OR
   NOT EXISTS ${BREAKIN_IMGUI_BACKENDS}/imgui_impl_opengl3.cpp)
  # Images that strip /usr/share/doc (dpkg path-exclude) drop these sources.
  message(FATAL_ERROR "Dear ImGui's SDL2 and OpenGL 3 back ends are missing from "
                      "${BREAKIN_IMGUI_BACKENDS}: reinstall libimgui-dev with its documentation "
                      "(apt-get install --reinstall libimgui-dev, without a path-exclude for /usr/share/doc)")
endif()
