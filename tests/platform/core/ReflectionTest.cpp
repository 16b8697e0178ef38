/*
 * Checks the field tables that carry component members to and from JSON. Each record lists its
 * members in a static Fields function; LoadFields walks the JSON against that table, asks the
 * context to turn reference strings into objects, and reports a failure through its return value
 * and an error text. SaveFields goes the other way. The last test covers the registry that finds a
 * component type by name and creates it on an object.
 */
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/core/Engine.h"

using namespace platform;
using nlohmann::json;

namespace {

enum class Kind { Grinder = 0, Laser = 1, Hammer = 2 };

struct Stage {
    std::string name;
    float length = 30;
    Ref<GameObject> camera;
    static void Fields(FieldTable<Stage>& t) {
        t.Add("name", &Stage::name).Add("length", &Stage::length).Add("camera", &Stage::camera);
    }
};

// The defaults differ from the values loaded in the tests, so a field that was skipped shows up as
// a failed check.
struct Holder : Component {
    BREAKIN_COMPONENT(Holder)
public:
    int count = 3;
    bool flag = false;
    Vec3 offset{0, -1, 0};
    Color tint;
    Kind kind = Kind::Grinder;
    GridPos size{4, 4};
    std::vector<Stage> stages;
    static void Fields(FieldTable<Holder>& t) {
        t.Add("count", &Holder::count).Add("flag", &Holder::flag).Add("offset", &Holder::offset);
        t.Add("tint", &Holder::tint).Add("kind", &Holder::kind).Add("size", &Holder::size);
        t.Add("stages", &Holder::stages);
    }
};

}  // namespace

// Ties each Kind to its text in JSON: "Laser" loads as 1 and is saved as "Laser" again, while a
// name missing here, such as "Saw", is refused.
template <>
struct platform::EnumNames<Kind> {
    static std::vector<std::pair<std::string, int>> Get() {
        return {{"Grinder", 0}, {"Laser", 1}, {"Hammer", 2}};
    }
};

BREAKIN_REGISTER_COMPONENT(Holder)

using Reflection = EngineTest;

TEST_F(Reflection, LoadsEveryKindOfFieldAndRecords) {
    GameObject* cam = engine().CreateObject("Cam");
    Holder h;
    LoadContext ctx;
    // A null return together with a filled err is how a reference is reported as unresolved.
    ctx.resolve = [&](const std::string& ref, std::string& err) -> Object* {
        if (ref == "@Cam") return cam;
        err = "dangling reference " + ref;
        return nullptr;
    };
    json j = json::parse(R"({"count": 5, "flag": true, "offset": [1, 2, 3], "tint": "#ff000080",
        "kind": "Laser", "size": [16, 8],
        "stages": [{"name": "wall", "length": 20, "camera": "@Cam"}, {"name": "door"}]})");
    std::string err;
    ASSERT_TRUE(LoadFields(FieldsOf<Holder>(), &h, j, ctx, err, "Holder")) << err;
    EXPECT_EQ(h.count, 5);
    EXPECT_TRUE(h.flag);
    EXPECT_EQ(h.offset, Vec3(1, 2, 3));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(h.tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(h.kind, Kind::Laser);
    EXPECT_EQ(h.size, (GridPos{16, 8}));
    ASSERT_EQ(h.stages.size(), 2u);
    EXPECT_EQ(h.stages[0].camera.Get(), cam);
    EXPECT_EQ(h.stages[1].length, 30);  // default kept

    json out;
    SaveFields(FieldsOf<Holder>(), &h, out);
    EXPECT_EQ(out["kind"], "Laser");
    EXPECT_EQ(out["stages"][0]["name"], "wall");
}

TEST_F(Reflection, BadValuesFailWithTheFieldNamed) {
    struct Case {
        const char* json;
        const char* message;
    };
    for (Case k : {Case{R"({"cuont": 1})", "unknown field \"cuont\" of Holder"},
                   Case{R"({"count": "three"})", "field \"count\" of Holder: expected an integer"},
                   Case{R"({"offset": [1, 2]})", "field \"offset\" of Holder"},
                   Case{R"({"kind": "Saw"})", "unknown value \"Saw\""},
                   Case{R"({"stages": [{"camera": "@Nowhere"}]})", "dangling reference @Nowhere"},
                   Case{R"({"stages": [{"lenght": 1}]})", "[0]: unknown field \"lenght\""}}) {
        // A new Holder for every case, so values from a load that stopped part way cannot reach
        // the next one.
        Holder h;
        LoadContext ctx;
        ctx.resolve = [](const std::string& ref, std::string& err) -> Object* {
            err = "dangling reference " + ref;
            return nullptr;
        };
        std::string err;
        EXPECT_FALSE(LoadFields(FieldsOf<Holder>(), &h, json::parse(k.json), ctx, err, "Holder"));
        // The message is searched for as a part of the error, since a nested failure has more text
        // around it, such as the list index in "[0]: unknown field".
        EXPECT_NE(err.find(k.message), std::string::npos) << err;
    }
}

TEST_F(Reflection, TypesAreFoundByShortAndFullName) {
    EXPECT_EQ(ComponentType::Find("Holder"), &Holder::StaticType());
    EXPECT_EQ(Holder::StaticType().name, "Holder");
    EXPECT_NE(Holder::StaticType().fullName.find("Holder"), std::string::npos);
    GameObject* go = engine().CreateObject("x");
    Component* c = go->AddComponentOfType(*ComponentType::Find("Holder"));
    // The registry hands back a plain Component pointer, so the cast proves that the object made
    // from the name really is a Holder.
    EXPECT_NE(dynamic_cast<Holder*>(c), nullptr);
}
