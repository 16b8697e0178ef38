#include "app/GameScene.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace app {
using namespace platform;

namespace {

GameObject* MakeCamera(const Vec3& pos, const Vec3& euler) {
    GameObject* cam = CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition(pos);
    cam->transform().SetEulerAngles(euler);
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 55;
    return cam;
}

void MakeSun() {
    GameObject* sun = CreateObject("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
    l->intensity = 1.1f;
    l->color = Color(1.0f, 0.96f, 0.9f);
}

GameObject* MakeBox(const char* name, const Vec3& pos, const Vec3& size, const MaterialPtr& m) {
    GameObject* go = CreateObject(name);
    go->transform().SetPosition(pos);
    go->transform().SetLocalScale(size);
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Cube());
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
    return go;
}

MaterialPtr Lit(const char* name, Color c) {
    MaterialPtr m = Material::FindAsset(name);
    if (m) return m;
    m = Material::Create(name, ShaderKind::Lit);
    m->SetColor(c);
    return m;
}

ui::Text* MakeLabel(GameObject* canvas, const char* name, const std::string& text, int size,
                    Vec2 anchor, Vec2 pos, Color color) {
    GameObject* go = CreateObject(name, &canvas->transform());
    auto* rt = go->AddComponent<ui::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta({520, size * 1.6f});
    auto* t = go->AddComponent<ui::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->alignment = ui::TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

GameObject* MakeCanvas() {
    GameObject* canvas = CreateObject("Canvas");
    canvas->AddComponent<ui::RectTransform>();
    auto* c = canvas->AddComponent<ui::Canvas>();
    c->scaleMode = ui::CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {540, 960};
    c->matchWidthOrHeight = 0.5f;
    return canvas;
}

// The vault room: floor, back wall and side walls around the play area.
void BuildRoom() {
    MaterialPtr floor = Lit("Room Floor", Color(0.32f, 0.34f, 0.38f));
    MaterialPtr wall = Lit("Room Wall", Color(0.55f, 0.52f, 0.48f));
    MakeBox("Floor", {0, -2.6f, 4}, {14, 0.2f, 16}, floor);
    MakeBox("Back Wall", {0, 2, 9}, {14, 10, 0.3f}, wall);
    MakeBox("Left Wall", {-5.5f, 2, 4}, {0.3f, 10, 16}, wall);
    MakeBox("Right Wall", {5.5f, 2, 4}, {0.3f, 10, 16}, wall);
}

}  // namespace

void BuildStartupBackdrop() {
    MakeCamera({0, 1.2f, -12}, {6, 0, 0});
    MakeSun();
    BuildRoom();
    MaterialPtr steel = Lit("Vault Steel", Color(0.62f, 0.66f, 0.72f));
    MakeBox("Vault Door", {0, 0.5f, 2}, {4, 5, 0.6f}, steel);
    GameObject* canvas = MakeCanvas();
    MakeLabel(canvas, "Title", "BREAKIN", 72, {0.5f, 0.72f}, {0, 0}, Color(1, 0.85f, 0.3f));
    MakeLabel(canvas, "Loading", "Loading...", 28, {0.5f, 0.2f}, {0, 0}, Color::White());
}

void BuildGameScene() {
    MakeCamera({0, 1.2f, -12}, {6, 0, 0});
    MakeSun();
    BuildRoom();
    GameObject* lamp = CreateObject("Lamp");
    lamp->transform().SetPosition({2.5f, 3, -1});
    auto* l = lamp->AddComponent<Light>();
    l->type = LightType::Point;
    l->color = Color(1, 0.8f, 0.55f);
    l->intensity = 1.5f;
    l->range = 12;
    MaterialPtr brick = Lit("Brick", Color(0.7f, 0.36f, 0.26f));
    MaterialPtr gold = Lit("Gold", Color(1, 0.78f, 0.2f));
    MakeBox("Wall", {0, 0.5f, 2}, {4, 5, 0.5f}, brick);
    for (int i = 0; i < 3; ++i)
        MakeBox("Gold Bar", {-1.6f + i * 1.6f, -2.35f, -0.5f}, {0.7f, 0.3f, 0.35f}, gold);
    GameObject* canvas = MakeCanvas();
    MakeLabel(canvas, "Stage", "Break in!", 36, {0.5f, 0.9f}, {0, 0}, Color::White());
}

}  // namespace app
