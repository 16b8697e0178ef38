#include "cutting/MeshVoxelizer.h"

#include "cutting/MeshRayTracer.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gameplay::CuttingSystem {

namespace {

int32_t NonNegative(int32_t value, const char* name) {
    if (value >= 0) return value;
    platform::Log::Errorf("MeshVoxelizer: {} {} is negative; using 0", name, value);
    return 0;
}

}  // namespace

MeshVoxelizer::MeshVoxelizer(int32_t width, int32_t height, int32_t depth)
    : width_(NonNegative(width, "width")),
      height_(NonNegative(height, "height")),
      depth_(NonNegative(depth, "depth")),
      voxels_(
          static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(depth_),
          0) {}

int32_t MeshVoxelizer::Voxel(int32_t x, int32_t y, int32_t z) const {
    if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_) return 0;
    return voxels_[(static_cast<size_t>(x) * static_cast<size_t>(height_) +
                    static_cast<size_t>(y)) *
                       static_cast<size_t>(depth_) +
                   static_cast<size_t>(z)];
}

void MeshVoxelizer::Voxelize(const std::vector<Vec3>& vertices, const std::vector<int32_t>& indices,
                             const Box3& bounds) {
    std::fill(voxels_.begin(), voxels_.end(), 0);
    const MeshRayTracer tracer(vertices, indices);
    bounds_ = tracer.GetBounds(-1);

    const Vec3 size = bounds.Size();
    const Vec3 unit(size.x / static_cast<float>(width_), size.y / static_cast<float>(height_),
                    size.z / static_cast<float>(depth_));
    if (width_ < 1) return;
    // Without depth there is nothing to walk (see the header).
    if (depth_ < 1 || !(size.z > 0.f) || !(unit.z > 0.f)) return;

    const Vec3 dir(0.f, 0.f, 1.f);
    const float step = size.z * 1e-7f;
    const float lastLayer = static_cast<float>(depth_ - 1);
    uint32_t writes = static_cast<uint32_t>(count_);

    for (int32_t x = 0; x < width_; ++x) {
        for (int32_t y = 0; y < height_; ++y) {
            Vec3 start(bounds.Min.x + static_cast<float>(x) * unit.x + unit.x / 2.f,
                       bounds.Min.y + static_cast<float>(y) * unit.y + unit.y / 2.f, bounds.Min.z);
            int32_t* column =
                voxels_.data() +
                (static_cast<size_t>(x) * static_cast<size_t>(height_) + static_cast<size_t>(y)) *
                    static_cast<size_t>(depth_);
            bool inside = false;
            for (;;) {
                const MeshRay ray = tracer.TraceRay(start, dir);
                if (!ray.hit) break;
                const float t = ray.distance;
                // Truncated in float: a stretch far above the box must not
                // wrap around an int conversion.
                const float z0 = std::trunc((start.z - bounds.Min.z) / unit.z);
                const float z1 =
                    std::trunc(std::min((start.z + t - bounds.Min.z) / unit.z, lastLayer));
                const bool wasInside = inside;
                inside = !inside;
                if (wasInside && z0 <= z1 && z1 >= 0.f) {
                    const int32_t from = static_cast<int32_t>(std::max(z0, 0.f));
                    const int32_t to = static_cast<int32_t>(z1);
                    for (int32_t z = from; z <= to; ++z)
                        column[z] = 1;
                    writes += static_cast<uint32_t>(to - from + 1);
                }
                const float hitZ = start.z + t;
                float next = hitZ + step;
                if (!(next > hitZ))
                    next = std::nextafter(hitZ, std::numeric_limits<float>::infinity());
                start.z = next;
            }
        }
    }
    count_ = static_cast<int32_t>(writes);
}

}  // namespace Gameplay::CuttingSystem
