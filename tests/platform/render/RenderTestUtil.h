/*
 * Connects a renderer to the engine that EngineTest has already built, since a base class is
 * constructed first. A test then places cameras and cubes through the helpers, runs frames and
 * reads the renderer's results. MakeCamera takes a world position, while MakeCube takes one
 * relative to its parent.
 */
#pragma once
// Shared fixture of the render tests: an engine, a 540x960 screen, a null
// renderer drawing every frame, and helpers that build cameras and cubes.
#include <memory>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/RenderWorld.h"

class RenderTest : public EngineTest {
protected:
    RenderTest() {
        platform::Screen::SetSize(540, 960);
        renderer_.Attach(engine());
    }
    // RenderWorld is reached through a static Get(), so what one test leaves in it would carry
    // over into the next without this reset.
    ~RenderTest() override { platform::RenderWorld::Get().ResetForTests(); }

    platform::NullRenderer& renderer() { return renderer_; }

    platform::Camera* MakeCamera(const platform::Vec3& pos = {0, 0, -10},
                                 const platform::Vec3& euler = {0, 0, 0},
                                 const char* name = "Main Camera") {
        auto* go = engine().CreateObject(name);
        go->SetTag("MainCamera");
        go->transform().SetPosition(pos);
        go->transform().SetEulerAngles(euler);
        return go->AddComponent<platform::Camera>();
    }

    platform::MeshRenderer* MakeCube(const platform::Vec3& pos, const platform::MaterialPtr& mat,
                                     platform::Transform* parent = nullptr) {
        auto* go = engine().CreateObject("cube", parent);
        go->transform().SetLocalPosition(pos);
        go->AddComponent<platform::MeshFilter>()->SetSharedMesh(platform::Mesh::Cube());
        auto* r = go->AddComponent<platform::MeshRenderer>();
        r->SetSharedMaterial(mat);
        return r;
    }

private:
    platform::NullRenderer renderer_;
};
