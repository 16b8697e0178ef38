#pragma once
// The mesh of a collection coin: a disc standing on its edge (lowest point
// at y = 0) and facing the viewer (-z), with a bevelled edge and a raised
// emblem on both faces (a star of `points` points, or a round boss with
// none). Equal coins share one mesh.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"
#include "platform/render/Mesh.h"

class CoinMesh : public platform::Component {
    BREAKIN_COMPONENT(CoinMesh)
public:
    float radius = 0.12f;
    float thickness = 0.03f;
    int32_t points = 5;

    static void Fields(platform::FieldTable<CoinMesh>& t) {
        t.Add("radius", &CoinMesh::radius)
            .Limit(0.01, 10)
            .Add("thickness", &CoinMesh::thickness)
            .Limit(0.002, 10)
            .Add("points", &CoinMesh::points)
            .Limit(0, 12);
    }

    void Awake() override;
    platform::MeshPtr Make() const;
};
