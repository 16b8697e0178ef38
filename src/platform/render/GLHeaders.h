#pragma once
// The OpenGL the renderer draws with: desktop GL 3.3 core through GLEW, or,
// in the browser (BREAKIN_GLES), WebGL 2 as OpenGL ES 3.0, where the
// functions are linked directly and shaders take the ES dialect.
#ifdef __EMSCRIPTEN__
#define BREAKIN_GLES 1
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
