#pragma once
// One linked GLSL program with its uniform locations looked up once.
#include "platform/render/GLHeaders.h"

#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

namespace platform {

class GLProgram {
public:
    GLProgram() = default;
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // False, with the compiler's log in one error line, when it fails.
    [[nodiscard]] bool Build(const std::string& name, const char* vertex, const char* fragment);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    GLint Location(const char* uniform);
    void Set(const char* u, int v) { glUniform1i(Location(u), v); }
    void Set(const char* u, float v) { glUniform1f(Location(u), v); }
    void Set(const char* u, const Vec2& v) { glUniform2f(Location(u), v.x, v.y); }
    void Set(const char* u, const Vec3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
    void Set(const char* u, const Vec4& v) { glUniform4f(Location(u), v.x, v.y, v.z, v.w); }
    void Set(const char* u, const Mat4& m) {
        glUniformMatrix4fv(Location(u), 1, GL_FALSE, &m[0][0]);
    }

private:
    GLuint id_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace platform
