/*
 * Supplies two components and a nested value type that expose their data and calls by name: the
 * static Fields and Methods functions fill tables with strings paired with member pointers.
 * SceneDoor takes a snapshot of loaded state in Awake, and its methods leave traces in plain
 * members, so a test can tell both when loading happened and which hook calls arrived.
 * SceneSpinner is a smaller second type for references and hooks that cross component types.
 */
#pragma once
// Components with one field of every kind, methods for hooks, and a record of
// what they saw when they were created.
#include "platform/core/Engine.h"

namespace scene_test {

using namespace platform;

enum class Tool { Grinder = 0, Laser = 1, Hammer = 2 };

// Has its own Fields table, so the elements of SceneDoor::stages are described by name just as a
// component's fields are.
struct Stage {
    std::string name;
    float length = 30;
    Ref<GameObject> camera;
    static void Fields(FieldTable<Stage>& t) {
        t.Add("name", &Stage::name).Add("length", &Stage::length).Add("camera", &Stage::camera);
    }
};

struct SceneDoor : Component {
    BREAKIN_COMPONENT(SceneDoor)
public:
    int count = 0;
    float speed = 1;
    std::string label;
    bool locked = false;
    Vec3 offset{0};
    Color tint;
    Tool tool = Tool::Grinder;
    Tool type = Tool::Grinder;  // named like a component entry's own key
    GridPos size;
    Ref<GameObject> target;
    Ref<SceneDoor> partner;
    std::vector<Ref<GameObject>> targets;
    std::vector<Stage> stages;
    EventHook onOpen;

    // Seen in Awake: the fields must be loaded before creation callbacks.
    int countAtAwake = -1;
    // Stays false both when Awake never ran and when partner was still unresolved; countAtAwake
    // tells these apart, as its -1 means that Awake never ran.
    bool partnerAtAwake = false;
    int opened = 0;
    int code = 0;
    std::string said;

    void Awake() override {
        countAtAwake = count;
        partnerAtAwake = partner.Get() != nullptr;
    }
    // Open, SetCode and Say cover a call without an argument, with an int and with a string.
    void Open() { ++opened; }
    void SetCode(int c) { code = c; }
    void Say(const std::string& s) { said = s; }

    static void Fields(FieldTable<SceneDoor>& t) {
        t.Add("count", &SceneDoor::count).Add("speed", &SceneDoor::speed);
        t.Add("label", &SceneDoor::label).Add("locked", &SceneDoor::locked);
        t.Add("offset", &SceneDoor::offset).Add("tint", &SceneDoor::tint);
        t.Add("tool", &SceneDoor::tool).Add("size", &SceneDoor::size);
        t.Add("target", &SceneDoor::target).Add("partner", &SceneDoor::partner);
        t.Add("targets", &SceneDoor::targets).Add("stages", &SceneDoor::stages);
        t.Add("onOpen", &SceneDoor::onOpen).Add("type", &SceneDoor::type);
    }
    static void Methods(MethodTable<SceneDoor>& m) {
        m.Add("Open", &SceneDoor::Open).Add("SetCode", &SceneDoor::SetCode);
        m.Add("Say", &SceneDoor::Say);
    }
};

struct SceneSpinner : Component {
    BREAKIN_COMPONENT(SceneSpinner)
public:
    float rpm = 0;
    Ref<GameObject> disc;
    EventHook onStop;
    int spins = 0;
    void Spin() { ++spins; }
    static void Fields(FieldTable<SceneSpinner>& t) {
        t.Add("rpm", &SceneSpinner::rpm).Add("disc", &SceneSpinner::disc);
        t.Add("onStop", &SceneSpinner::onStop);
    }
    static void Methods(MethodTable<SceneSpinner>& m) { m.Add("Spin", &SceneSpinner::Spin); }
};

}  // namespace scene_test

// Must stand outside scene_test, because a specialization has to be declared in a namespace that
// encloses platform.
template <>
struct platform::EnumNames<scene_test::Tool> {
    static std::vector<std::pair<std::string, int>> Get() {
        // The numbers repeat the enumerators by hand and must change with them: Laser is 1 in both
        // places.
        return {{"Grinder", 0}, {"Laser", 1}, {"Hammer", 2}};
    }
};
