# The libraries of the browser build, under the names the desktop build
# finds them by, so no module's CMakeLists changes. SDL2 and Bullet come
# prebuilt from scripts/build-web; SQLite's amalgamation and Dear ImGui are
# compiled here from the Debian sources it unpacked.
set(BREAKIN_WEB_DEPS "" CACHE PATH "Folder of the web libraries made by scripts/build-web")
if(NOT BREAKIN_WEB_DEPS OR NOT EXISTS ${BREAKIN_WEB_DEPS}/prefix/lib/libSDL2.a)
  message(FATAL_ERROR "The browser build needs its libraries: run scripts/build-web (make web)")
endif()
set(_web ${BREAKIN_WEB_DEPS})
# Standard headers the browser toolchain lacks or keeps elsewhere.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web/compat)
# Coroutines hand over to each other by tail calls (symmetric transfer).
add_compile_options(-mtail-call -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call)
# C++ exceptions in the page, as on the desktop: a throw that the engine
# catches (a failed sequence, tween or region pass, a malformed JSON value)
# logs its line and the game goes on instead of the page stopping. These are
# Emscripten's JavaScript-based exceptions; the frame loop (BrowserLoop.cpp)
# keeps main's locals alive across the way it leaves main with them on.
option(BREAKIN_WEB_EXCEPTIONS "C++ exceptions in the page" ON)
if(BREAKIN_WEB_EXCEPTIONS)
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
set(_host_include /usr/include)

add_library(Threads::Threads INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(GLEW::GLEW INTERFACE IMPORTED)

add_library(glm::glm INTERFACE IMPORTED)
add_library(fmt::fmt INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(PkgConfig::STB INTERFACE IMPORTED)
# Header-only forms from the host's -dev packages, reached through a folder
# of links so the rest of /usr/include (the host's libc) stays out of sight.
set(_hdr ${CMAKE_BINARY_DIR}/host-headers)
foreach(_d glm fmt nlohmann stb)
  if(NOT EXISTS ${_hdr}/${_d})
    file(MAKE_DIRECTORY ${_hdr})
    file(CREATE_LINK ${_host_include}/${_d} ${_hdr}/${_d} SYMBOLIC)
  endif()
endforeach()
target_include_directories(glm::glm INTERFACE ${_hdr})
target_include_directories(fmt::fmt INTERFACE ${_hdr})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${_hdr})
target_include_directories(PkgConfig::STB INTERFACE ${_hdr}/stb ${_hdr})

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE ${_web}/prefix/include ${_web}/prefix/include/SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE ${_web}/prefix/lib/libSDL2.a)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE ${_web}/src/bullet/src)
target_link_libraries(PkgConfig::BULLET INTERFACE
  ${_web}/bullet-build/src/BulletDynamics/libBulletDynamics.a
  ${_web}/bullet-build/src/BulletCollision/libBulletCollision.a
  ${_web}/bullet-build/src/LinearMath/libLinearMath.a)

add_library(web_sqlite STATIC ${_web}/sqlite/sqlite3.c)
target_include_directories(web_sqlite SYSTEM PUBLIC ${_web}/sqlite)
# No threads in the page; the store's own lock is enough.
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# The implementations of the single-header stb libraries the engine uses
# (on the desktop they come from Debian's libstb).
add_library(web_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/stb_impl.c)
target_include_directories(web_stb PRIVATE ${_hdr}/stb)
target_compile_options(web_stb PRIVATE -w)
target_link_libraries(PkgConfig::STB INTERFACE web_stb)

set(_imgui ${_web}/src/imgui)
add_library(web_imgui STATIC ${_imgui}/imgui.cpp ${_imgui}/imgui_draw.cpp ${_imgui}/imgui_tables.cpp
                             ${_imgui}/imgui_widgets.cpp)
target_include_directories(web_imgui SYSTEM PUBLIC ${_imgui})
target_compile_options(web_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS web_imgui)
set(BREAKIN_IMGUI_BACKENDS ${_imgui}/backends)
set(BREAKIN_IMGUI_BACKEND_HEADERS ${_imgui}/backends)
