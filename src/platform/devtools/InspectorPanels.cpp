/*
 * Draws the inspector in immediate mode: each call reads the live objects and writes an edit
 * straight back, and between frames only ImGui's own widget state and the store filter are kept.
 * SceneTree and Selection share the caller's selected reference: a click in the tree sets it, and
 * the other panel shows what it resolves to. Selection hands component fields to Field, which
 * recurses through lists and records and reports whether a value changed, so that FieldEditor can
 * be told. Store and Profiler change nothing they are given.
 */
#include "platform/devtools/InspectorPanels.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/devtools/FieldEditor.h"
#include "platform/devtools/FrameProfiler.h"
#include "platform/physics/Layers.h"
#include "platform/store/KeyValueStore.h"

namespace platform::devtools {

namespace {

// Children past this many are summed up in one line: a grid holds thousands.
constexpr size_t kChildrenShown = 200;

std::string LayerLabel(int layer) {
    const std::string& name = Layers::LayerToName(layer);
    return name.empty() ? std::to_string(layer) : std::to_string(layer) + " " + name;
}

// Draws one object and, while its node is open, its children by recursion. The set holds the
// ancestors to unfold on a reveal and is empty on other frames, so a filled set also tells the
// selected node to scroll into view.
void TreeNode(GameObject& go, Ref<GameObject>& selected,
              const std::unordered_set<const GameObject*>& open) {
    // The address serves as the ID, since all nodes use the label "node" and object names may
    // repeat.
    ImGui::PushID(&go);
    const auto& kids = go.transform().children();
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (kids.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected.Get() == &go) flags |= ImGuiTreeNodeFlags_Selected;
    // Called for the ancestors alone, so other nodes stay as the user left them.
    if (open.count(&go)) ImGui::SetNextItemOpen(true);
    if (!go.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(140, 140, 140, 255));
    // Layer 0 is the default and goes unsaid.
    const std::string layer = go.layer() ? "  [" + LayerLabel(go.layer()) + "]" : std::string();
    const bool expanded = ImGui::TreeNodeEx("node", flags, "%s%s%s", go.name().c_str(),
                                            go.activeSelf() ? "" : " (off)", layer.c_str());
    // Popped under the same condition as the push, which keeps ImGui's style stack balanced, and
    // before the children, so a grey parent does not colour them.
    if (!go.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds or unfolds the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) selected = &go;
    if (selected.Get() == &go && !open.empty()) ImGui::SetScrollHereY();
    if (expanded) {
        const size_t n = kids.size();
        for (size_t i = 0; i < std::min(n, kChildrenShown); ++i)
            TreeNode(kids[i]->gameObject(), selected, open);
        if (n > kChildrenShown) ImGui::TextDisabled("... %zu more", n - kChildrenShown);
        ImGui::TreePop();
    }
    ImGui::PopID();
}

bool Drag3(const char* label, Vec3& v, float speed) {
    // ImGui reads three floats starting at x, so y and z must follow it directly in memory. A
    // minimum and maximum of 0 mean no limits.
    return ImGui::DragFloat3(label, &v.x, speed, 0, 0, "%.3f");
}

}  // namespace

void InspectorPanels::SceneTree(const Engine& engine, Ref<GameObject>& selected, bool& reveal) {
    std::unordered_set<const GameObject*> open;
    // Only the ancestors are collected: the selected node has to be visible, not unfolded.
    if (reveal && selected.Get())
        for (Transform* t = selected->transform().parent(); t; t = t->parent())
            open.insert(&t->gameObject());
    for (GameObject* root : engine.Roots())
        if (root) TreeNode(*root, selected, open);
    // Cleared after one frame; left set, it would force the branch open again each time the user
    // folds it.
    reveal = false;
}

// Picks a widget by the type's kind and edits the value in place. The casts are unchecked, so p
// must point to a live value of exactly the type that f describes. Cases leave by break rather
// than return, because the PopID at the end must match the PushID.
bool InspectorPanels::Field(const FieldDesc& f, void* p, const std::string& id) {
    const TypeDesc& t = *f.type;
    const char* label = f.name.c_str();
    ImGui::PushID(id.c_str());
    bool changed = false;
    switch (t.kind) {
        case FieldKind::Bool:
            changed = ImGui::Checkbox(label, static_cast<bool*>(p));
            break;
        case FieldKind::Int:
            changed = ImGui::DragInt(label, static_cast<int*>(p), 0.2f);
            break;
        case FieldKind::Int64:
            changed = ImGui::DragScalar(label, ImGuiDataType_S64, p, 0.2f);
            break;
        case FieldKind::Float:
            changed = ImGui::DragFloat(label, static_cast<float*>(p), 0.01f, 0, 0, "%.3f");
            break;
        case FieldKind::String: {
            auto& s = *static_cast<std::string*>(p);
            // The text is edited in a copy of at most 255 bytes and written back only on an edit,
            // so merely showing a longer string leaves it whole.
            char buf[256];
            std::snprintf(buf, sizeof buf, "%s", s.c_str());
            if (ImGui::InputText(label, buf, sizeof buf)) {
                s = buf;
                changed = true;
            }
            break;
        }
        case FieldKind::Vec2:
            changed = ImGui::DragFloat2(label, &static_cast<Vec2*>(p)->x, 0.01f);
            break;
        case FieldKind::Vec3:
            changed = Drag3(label, *static_cast<Vec3*>(p), 0.01f);
            break;
        case FieldKind::Vec4:
            changed = ImGui::DragFloat4(label, &static_cast<Vec4*>(p)->x, 0.01f);
            break;
        case FieldKind::Color:
            changed = ImGui::ColorEdit4(label, &static_cast<Color*>(p)->r);
            break;
        case FieldKind::Quat: {
            auto& q = *static_cast<Quat*>(p);
            // Converted back only after a drag, so a rotation that is just being looked at does
            // not drift through repeated round trips.
            Vec3 e = QuatToEuler(q);
            if (Drag3(label, e, 0.5f)) {
                q = EulerToQuat(e);
                changed = true;
            }
            break;
        }
        case FieldKind::Bounds: {
            auto& b = *static_cast<Bounds*>(p);
            ImGui::Text("%s", label);
            changed = Drag3("center", b.center, 0.01f);
            // Joined with |= so that the second widget is drawn even when the first reports a
            // change; || would skip it.
            changed |= Drag3("extents", b.extents, 0.01f);
            break;
        }
        case FieldKind::Rect:
            changed = ImGui::DragFloat4(label, &static_cast<Rect*>(p)->x, 0.5f);
            break;
        case FieldKind::GridPos:
            changed = ImGui::DragInt2(label, &static_cast<GridPos*>(p)->x, 0.1f);
            break;
        case FieldKind::Enum: {
            const int now = t.enumGet(p);
            // The number is the fallback for a value without a name. If several names share the
            // value, the last one is shown.
            std::string shown = std::to_string(now);
            for (const auto& [n, v] : t.enumValues)
                if (v == now) shown = n;
            if (ImGui::BeginCombo(label, shown.c_str())) {
                for (const auto& [n, v] : t.enumValues)
                    if (ImGui::Selectable(n.c_str(), v == now)) {
                        // Picking the entry that is already current counts as a change too.
                        t.enumSet(p, v);
                        changed = true;
                    }
                ImGui::EndCombo();
            }
            break;
        }
        case FieldKind::Ref: {
            // References are shown, not edited. A game object appears by name, a component as its
            // owner's name, # and its type, and an id that resolves to nothing as "null".
            const ObjectId id0 = *t.refId(p);
            Object* o = Object::Resolve(id0);
            std::string shown = "null";
            if (auto* go = dynamic_cast<GameObject*>(o))
                shown = go->name();
            else if (auto* c = dynamic_cast<Component*>(o))
                shown = c->gameObject().name() + "#" + c->Type().name;
            else if (o)
                shown = "(object)";
            ImGui::LabelText(label, "%s", shown.c_str());
            break;
        }
        case FieldKind::List: {
            const size_t n = t.listSize(p);
            if (ImGui::TreeNode(label, "%s [%zu]", label, n)) {
                // A temporary descriptor stands in for the elements: they share one type, and the
                // name is rewritten to [0], [1] and so on as the label. Elements can be edited,
                // but the list's length stays as it is.
                FieldDesc element{f.name, t.element, nullptr, {}};
                for (size_t i = 0; i < n; ++i) {
                    element.name = '[';
                    element.name += std::to_string(i);
                    element.name += ']';
                    changed |= Field(element, t.listAt(p, i), std::to_string(i));
                }
                ImGui::TreePop();
            }
            break;
        }
        case FieldKind::Record:
            if (ImGui::TreeNode(label)) {
                // Each sub-field's address is worked out from the record's own, so records nest to
                // any depth.
                for (const FieldDesc& sub : t.fields())
                    changed |= Field(sub, sub.address(p), sub.name);
                ImGui::TreePop();
            }
            break;
        case FieldKind::Asset: {
            const std::string name = t.assetName ? t.assetName(p) : std::string();
            ImGui::LabelText(label, "%s", name.empty() ? "none" : name.c_str());
            break;
        }
        case FieldKind::Callback:
            ImGui::LabelText(label, "(event hook)");
            break;
    }
    ImGui::PopID();
    return changed;
}

void InspectorPanels::Selection(Ref<GameObject>& selected) {
    GameObject* go = selected.Get();
    if (!go) {
        ImGui::TextDisabled("Nothing selected: pick an object in the tree or the view.");
        return;
    }
    ImGui::Text("%s", go->name().c_str());
    bool active = go->activeSelf();
    if (ImGui::Checkbox("active", &active)) go->SetActive(active);
    ImGui::SameLine();
    int layer = go->layer();
    ImGui::SetNextItemWidth(90);
    // Numbers below 0 or from kCount upward are dropped before they reach the object.
    if (ImGui::InputInt("layer", &layer) && layer >= 0 && layer < Layers::kCount)
        go->SetLayer(layer);
    Transform& xf = go->transform();
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        // Each part is edited in a copy and goes back through its own setter only when dragged, so
        // moving an object does not rewrite its rotation from Euler angles.
        Vec3 p = xf.localPosition(), e = xf.localEulerAngles(), s = xf.localScale();
        if (Drag3("position", p, 0.01f)) xf.SetLocalPosition(p);
        if (Drag3("rotation", e, 0.5f)) xf.SetLocalEulerAngles(e);
        if (Drag3("scale", s, 0.01f)) xf.SetLocalScale(s);
    }
    int index = 0;
    for (const auto& owned : go->components()) {
        Component& c = *owned;
        // The running index is the ID, because two components of one type would otherwise share
        // header and widget state.
        ImGui::PushID(index++);
        const bool open =
            ImGui::CollapsingHeader(c.Type().name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
        if (open) {
            bool enabled = c.enabled();
            if (ImGui::Checkbox("enabled", &enabled)) c.SetEnabled(enabled);
            bool changed = false;
            for (const FieldRef& f : FieldEditor::Fields(c))
                changed |= Field(*f.desc, f.address, f.desc->name);
            // Told once after all fields are drawn, however many of them changed in this frame.
            if (changed) FieldEditor::Changed(c);
        }
        ImGui::PopID();
    }
}

void InspectorPanels::Store(const KeyValueStore* store) {
    if (!store) {
        ImGui::TextDisabled("No store.");
        return;
    }
    ImGui::TextDisabled("%s", store->IsPersistent() ? store->Path().c_str() : "in memory");
    // Static because ImGui edits the caller's buffer and the text must last from frame to frame;
    // every store shown shares it.
    static char filter[64] = "";
    ImGui::InputText("filter", filter, sizeof filter);
    if (ImGui::BeginTable(
            "kv", 3,
            ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_SizingStretchProp)) {
        ImGui::TableSetupColumn("key");
        ImGui::TableSetupColumn("kind");
        ImGui::TableSetupColumn("value");
        ImGui::TableHeadersRow();
        for (const KeyValueStore::Entry& e : store->Entries()) {
            // A case-sensitive match anywhere in the key; an empty filter lets all entries
            // through.
            if (*filter && e.key.find(filter) == std::string::npos) continue;
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(e.key.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(e.kind.c_str());
            ImGui::TableNextColumn();
            // Printed without format handling, so a percent sign in stored data stays plain text.
            ImGui::TextUnformatted(e.value.c_str());
        }
        ImGui::EndTable();
    }
}

void InspectorPanels::Profiler(const FrameProfiler& profiler) {
    // One colour per phase in the order of ProfilePhase. A phase added there needs an entry here,
    // or its colour is zero and its bars are fully transparent.
    static constexpr ImU32 kColors[FrameProfiler::kPhases] = {
        IM_COL32(90, 170, 255, 255), IM_COL32(255, 150, 50, 255), IM_COL32(110, 220, 110, 255),
        IM_COL32(230, 90, 200, 255), IM_COL32(240, 220, 80, 255)};
    const auto history = profiler.History();
    const auto avg = profiler.Average();
    // Worker time is part of this sum, so it is CPU time spent, which can exceed the main thread's
    // share.
    float total = 0;
    for (float v : avg)
        total += v;
    ImGui::Text("CPU %.2f ms a frame", total);
    ImGui::TextDisabled("mean of the last %zu frames", history.size());
    for (size_t p = 0; p < FrameProfiler::kPhases; ++p) {
        const auto phase = static_cast<ProfilePhase>(p);
        const char* name = phase == ProfilePhase::Worker ? profiler.workerLabel().c_str()
                                                         : FrameProfiler::PhaseName(phase);
        ImGui::ColorButton(name, ImGui::ColorConvertU32ToFloat4(kColors[p]),
                           ImGuiColorEditFlags_NoTooltip, ImVec2(10, 10));
        ImGui::SameLine();
        ImGui::Text("%-12s %6.3f ms", name, avg[p]);
    }
    // Stacked bars, one a frame, the newest on the right; the line is 16.7 ms.
    const ImVec2 size(ImGui::GetContentRegionAvail().x, 90);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(at, ImVec2(at.x + size.x, at.y + size.y), IM_COL32(20, 20, 24, 255));
    // Scaled to the 95th percentile, so one long frame (a level being
    // built) does not flatten the rest; taller bars are cut at the top.
    std::vector<float> sums;
    for (const auto& s : history) {
        float sum = 0;
        for (float v : s)
            sum += v;
        sums.push_back(sum);
    }
    float top = 1;
    if (!sums.empty()) {
        std::sort(sums.begin(), sums.end());
        // With 240 frames the index is 240 * 95 / 100 = 228, so the 11 longest frames do not
        // affect the scale.
        top = sums[std::min(sums.size() - 1, sums.size() * 95 / 100)];
    }
    // A quarter of headroom, and at least 4 ms so that a light load does not fill the graph: 10 ms
    // gives a scale of 12.5, 2 ms gives 4.
    top = std::max(top * 1.25f, 4.f);
    // The width is shared out over a full ring, so bars keep their size while history fills up. At
    // 480 pixels a bar is 2 wide, and 60 frames start at 360.
    const float bar = size.x / static_cast<float>(FrameProfiler::kFrames);
    const float x0 = at.x + size.x - bar * static_cast<float>(history.size());
    for (size_t i = 0; i < history.size(); ++i) {
        float y = at.y + size.y;
        const float x = x0 + bar * static_cast<float>(i);
        for (size_t p = 0; p < FrameProfiler::kPhases; ++p) {
            // Limited to the room left above y, which climbs with each phase, so a stack stops at
            // the top edge. On a 12.5 ms scale, 5 ms is 5 / 12.5 * 90 = 36 pixels.
            const float h = std::min(history[i][p] / top * size.y, y - at.y);
            if (h <= 0) continue;
            dl->AddRectFilled(ImVec2(x, y - h), ImVec2(x + std::max(bar, 1.f), y), kColors[p]);
            y -= h;
        }
    }
    // The 60 fps budget, when it fits the scale.
    if (top > 16.7f) {
        // On a 20 ms scale the line lies 16.7 / 20 * 90, about 75 pixels, above the bottom.
        const float budget = at.y + size.y - 16.7f / top * size.y;
        dl->AddLine(ImVec2(at.x, budget), ImVec2(at.x + size.x, budget),
                    IM_COL32(255, 80, 80, 200));
    }
    // Draw-list shapes take no room in the layout, so this reserves the area and puts the next
    // text below the graph.
    ImGui::Dummy(size);
    ImGui::TextDisabled("scale %.1f ms%s", top, top > 16.7f ? ", red: 16.7 ms" : "");
}

}  // namespace platform::devtools
