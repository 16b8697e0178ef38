/*
 * Compiles a vertex and a fragment shader, links them into one program and hands out its uniform
 * locations. Build makes the program, Use selects it, and the Set overloads then write to
 * whichever program is current, so Use has to come before Set. Failures are logged with the
 * driver's text and leave no shader or program behind.
 */
#include "platform/render/GLProgram.h"

#include <string>

#include <vector>

#include "platform/log/Log.h"

namespace platform {

namespace {
#ifdef BREAKIN_GLES
// The shaders are written for GL 3.3 core; OpenGL ES 3.0 reads the same
// language under its own version line once every precision is stated.
std::string ToEs(const char* src) {
    std::string text(src);
    const std::string desktop = "#version 330 core";
    // Searching backwards from position 0 tests the prefix alone; text that starts otherwise is
    // returned unchanged.
    if (text.rfind(desktop, 0) == 0)
        text.replace(0, desktop.size(),
                     "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                     "precision highp sampler2D;\nprecision highp sampler2DShadow;");
    return text;
}
#endif

GLuint Compile(GLenum type, const char* src, const std::string& name) {
    GLuint s = glCreateShader(type);
#ifdef BREAKIN_GLES
    const std::string es = ToEs(src);
    // src now points into es, which must live until glShaderSource has copied the text.
    src = es.c_str();
#endif
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // A log length of 0 still gets one zero byte, so log.data() is a valid empty string.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("GL: shader \"" + name + "\" (" +
                   (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLProgram::~GLProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GLProgram::Build(const std::string& name, const char* vertex, const char* fragment) {
    name_ = name;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(id_, len, nullptr, log.data());
        Log::Error("GL: program \"" + name + "\" does not link: " + log.data());
        glDeleteProgram(id_);
        id_ = 0;
        return false;
    }
    return true;
}

// A name the program does not have caches -1, which glUniform calls silently ignore.
GLint GLProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint loc = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace platform
