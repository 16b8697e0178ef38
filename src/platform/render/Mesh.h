#pragma once
// Triangle meshes. Front faces wind clockwise seen from outside (the usual
// convention of a left-handed world), so cross(b - a, c - a) of a triangle
// (a, b, c) points out of the surface; the renderer culls the other side.
// Meshes are shared by pointer; the renderer uploads one again when its
// version() moves on.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // Field tables name meshes by their registered name (see Assets).
    const std::string& AssetName() const { return name_; }
    static std::shared_ptr<Mesh> FindAsset(const std::string& name);

    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<Vec3>& normals() const { return normals_; }
    const std::vector<Vec2>& uv() const { return uv_; }
    // Three indices per triangle into vertices().
    const std::vector<int32_t>& triangles() const { return triangles_; }
    size_t vertexCount() const { return vertices_.size(); }

    // Setting vertices keeps the other arrays only if their size still fits.
    void SetVertices(std::vector<Vec3> v);
    void SetNormals(std::vector<Vec3> n);
    void SetUVs(std::vector<Vec2> uv);
    // Out-of-range indices are dropped with their whole triangle and logged,
    // so a bad mesh can never make the renderer read past its arrays.
    void SetTriangles(std::vector<int32_t> t, bool calculateBounds = true);
    void Clear();

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    void RecalculateBounds();
    // Smooth normals: area-weighted average of the faces around each vertex
    // (split vertices keep hard edges).
    void RecalculateNormals();

    uint64_t version() const { return version_; }
    void MarkChanged() { ++version_; }

    // Shared primitives, made once and registered by name ("Cube", "Quad",
    // "Sphere", "Cylinder"). The cube is a unit cube centred at the origin
    // with flat faces; the quad lies in the xy plane facing -z (towards a
    // camera looking along +z), one unit square; the sphere has diameter 1;
    // the cylinder has diameter 1 and height 2 along y.
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Quad();
    static std::shared_ptr<Mesh> Sphere();
    static std::shared_ptr<Mesh> Cylinder();

    // Fresh (unshared) copies of the primitives, to edit.
    static std::shared_ptr<Mesh> CreateCube(const Vec3& size = Vec3(1));
    static std::shared_ptr<Mesh> CreateQuad(const Vec2& size = Vec2(1));
    static std::shared_ptr<Mesh> CreateSphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> CreateCylinder(int segments = 24);

private:
    std::string name_;
    std::vector<Vec3> vertices_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<int32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace platform
