/*
 * Checks the path from a JSON file to a tree of live objects and back: loading, saving, prefab
 * copies, use as an engine scene, hooks between components, and the errors for broken input. The
 * good-file tests read from the test data folder, whereas the broken-file table feeds texts from
 * memory through the readFile callback. Loaders keep prefab templates, so several tests compare
 * Object::LiveCount() before and after to see who owns what. Steps within a test share objects and
 * hook counters, which makes their order matter.
 */
#include <gmock/gmock.h>

#include <map>

#include "EngineFixture.h"
#include "SceneTestComponents.h"
#include "platform/scene/SceneLoader.h"

BREAKIN_REGISTER_COMPONENT(scene_test::SceneDoor)
BREAKIN_REGISTER_COMPONENT(scene_test::SceneSpinner)

using namespace platform;
using namespace scene_test;
using nlohmann::json;

namespace {

// Layer lookup handed to the loader. The -1 marks a name it does not know; layer "Glass" in the
// broken-file table takes this path and must end in an unknown layer error.
int TestLayers(const std::string& name) {
    if (name == "Cube") return 9;
    if (name == "Wire") return 21;
    return -1;
}

SceneLoaderConfig DiskConfig() {
    SceneLoaderConfig c;
    c.assetRoot = SCENE_TEST_DATA;
    c.layerByName = &TestLayers;
    return c;
}

// Numbers equal to a few float steps: rotations go through quaternions.
bool SameDocument(const json& a, const json& b, std::string& where) {
    // Numbers are handled before the type check, because nlohmann::json keeps 2 and 2.0 as
    // different types and the check below would call them unequal.
    if (a.is_number() && b.is_number()) {
        double x = a.get<double>(), y = b.get<double>();
        // The tolerance is 0.0001 up to a size of 1 and grows with the value above it: near 500 a
        // difference of 0.05 still passes.
        if (std::abs(x - y) <= 1e-4 * std::max(1.0, std::abs(x))) return true;
        where = a.dump() + " vs " + b.dump();
        return false;
    }
    // Equal sizes here let the object branch walk the keys of a alone: with the same count and no
    // key of a absent from b, b cannot hold an extra one. They also keep b[i] within range for
    // arrays.
    if (a.type() != b.type() || a.size() != b.size()) {
        where = a.dump() + " vs " + b.dump();
        return false;
    }
    if (a.is_object()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            if (!b.contains(it.key())) return where = "missing " + it.key(), false;
            // Each level puts its own key or index in front while the recursion unwinds, so where
            // reads from the top: 1 against 2 in a child's position comes out as "children:
            // [1]position: [0]1 vs 2".
            if (!SameDocument(it.value(), b[it.key()], where))
                return where = it.key() + ": " + where, false;
        }
        return true;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameDocument(a[i], b[i], where))
                return where = "[" + std::to_string(i) + "]" + where, false;
        return true;
    }
    if (a != b) where = a.dump() + " vs " + b.dump();
    return a == b;
}

// Picks a component by its place in the list, for objects that hold two of the same type. at()
// throws on a bad index, and callers cast the result with static_cast, so they must know which
// type stands there.
Component* Comp(GameObject* go, size_t i) {
    return go->components().at(i).get();
}

}  // namespace

using SceneLoading = EngineTest;

// Walks through one loaded file from structure to behaviour. The hook calls near the end change
// counters and the wall is then destroyed, so checks of loaded values have to come before them.
TEST_F(SceneLoading, GoodFileBuildsEveryFeature) {
    SceneLoader loader(DiskConfig());
    SceneLoadResult r = loader.Load("levels/good.json");
    ASSERT_TRUE(r) << r.error;
    GameObject* root = r.root;

    // Object tree, flags, layers and placement.
    EXPECT_EQ(root->name(), "Stage1");
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(root->tag(), "Level");
    EXPECT_EQ(engine().Find("Stage1"), root);
    GameObject* wall = engine().Find("Stage1/Wall");
    GameObject* lamp = engine().Find("Stage1/Lamp");
    ASSERT_TRUE(wall && lamp);
    EXPECT_EQ(wall->layer(), 11);
    Vec3 wallAt = wall->transform().position();  // (0,0,5) scaled 2, turned 90 about y
    // The offset becomes (0,0,10) by the scale and (10,0,0) by the turn; the (1,2,3) that remains
    // is the root's own position.
    EXPECT_NEAR(wallAt.x, 11, 1e-4);
    EXPECT_NEAR(wallAt.y, 2, 1e-4);
    EXPECT_NEAR(wallAt.z, 3, 1e-4);
    // A failed Find becomes a null object here, so the ASSERT reports it instead of gameObject()
    // being called on null.
    GameObject* cam =
        root->transform().Find("Cam") ? &root->transform().Find("Cam")->gameObject() : nullptr;
    ASSERT_TRUE(cam);
    EXPECT_FALSE(cam->activeSelf());

    // Field values, references by path, and the component index.
    auto* door = root->GetComponent<SceneDoor>();
    ASSERT_TRUE(door);
    auto* wallFirst = static_cast<SceneDoor*>(Comp(wall, 0));
    auto* wallSecond = static_cast<SceneDoor*>(Comp(wall, 1));
    EXPECT_EQ(door->count, 7);
    EXPECT_EQ(door->speed, 2.5f);
    EXPECT_EQ(door->label, "front");
    EXPECT_TRUE(door->locked);
    EXPECT_EQ(door->offset, Vec3(0, -1, 0));
    EXPECT_NEAR(door->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(door->tool, Tool::Laser);
    EXPECT_EQ(door->size, (GridPos{16, 8}));
    EXPECT_EQ(door->target.Get(), wall);
    // Two references that point at each other: this door names the wall's second one, which names
    // this door further down. Neither can be filled in before both components exist.
    EXPECT_EQ(door->partner.Get(), wallSecond);
    ASSERT_EQ(door->targets.size(), 3u);
    EXPECT_EQ(door->targets[0].Get(), root);
    EXPECT_EQ(door->targets[1].Get(), lamp);
    // A null entry keeps its place in the list, so the size stays 3.
    EXPECT_EQ(door->targets[2].Get(), nullptr);
    ASSERT_EQ(door->stages.size(), 2u);
    EXPECT_EQ(door->stages[0].camera.Get(), cam);
    EXPECT_EQ(door->stages[1].length, 30);
    EXPECT_EQ(wallFirst->label, "first");
    // Fields named like the entry's own keys stand in "fields".
    EXPECT_EQ(wallFirst->type, Tool::Hammer);
    EXPECT_EQ(wallFirst->count, 2);
    EXPECT_FALSE(wallSecond->enabled());
    EXPECT_EQ(wallSecond->partner.Get(), door);

    // Creation callbacks ran after every field, references included, was set.
    EXPECT_EQ(door->countAtAwake, 7);
    EXPECT_TRUE(door->partnerAtAwake);

    // The prefab instance: its own references follow the copy, overrides apply,
    // and a nested prefab is inside.
    GameObject* grinder = engine().Find("Stage1/Grinder");
    ASSERT_TRUE(grinder);
    GameObject* disc = &grinder->transform().Find("Disc")->gameObject();
    GameObject* bolt = &grinder->transform().Find("Bolt")->gameObject();
    auto* spinner = grinder->GetComponent<SceneSpinner>();
    EXPECT_EQ(grinder->transform().localPosition(), Vec3(0, 1, 0));
    EXPECT_EQ(spinner->rpm, 5);
    EXPECT_EQ(spinner->disc.Get(), disc);
    EXPECT_EQ(disc->GetComponent<SceneSpinner>()->rpm, 90);
    // This reference leaves the prefab: the copy's disc points at the lamp of the surrounding
    // scene, whereas the spinner's own reference above stays inside the copy.
    EXPECT_EQ(disc->GetComponent<SceneSpinner>()->disc.Get(), lamp);
    EXPECT_EQ(bolt->layer(), 21);
    EXPECT_EQ(bolt->GetComponent<SceneSpinner>()->rpm, 4);
    // The hook's target has to follow the copy as well; one still aimed at the template would
    // leave this disc's spins at 0.
    spinner->onStop.Invoke();
    EXPECT_EQ(disc->GetComponent<SceneSpinner>()->spins, 1);

    // Templates stay out of the world.
    EXPECT_EQ(engine().Find("GrinderTemplate"), nullptr);
    // The three are the grinder, its disc and its bolt. A template showing up in the search would
    // raise the number.
    EXPECT_EQ(engine().FindObjectsOfType<SceneSpinner>(true).size(), 3u);

    // Hooks call their targets with the stored arguments.
    door->onOpen.Invoke();
    EXPECT_EQ(wallFirst->opened, 1);
    EXPECT_EQ(wallSecond->code, 42);
    EXPECT_EQ(wallSecond->said, "hello");
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(spinner->spins, 1);

    // A call whose target is gone does nothing; the others still run.
    engine().DestroyImmediate(wall);
    door->onOpen.Invoke();
    EXPECT_EQ(spinner->spins, 2);
}

// Saves the loaded tree, loads that text and saves again. The two saved documents are compared
// with each other, not with the first file, because both come from the same writer.
TEST_F(SceneLoading, SavedTreeLoadsBackTheSame) {
    SceneLoader loader(DiskConfig());
    SceneLoadResult first = loader.Load("levels/good.json");
    ASSERT_TRUE(first) << first.error;
    SceneSaveResult saved = SceneFile::Save(*first.root);
    ASSERT_TRUE(saved) << saved.error;
    // The [1] is a zero-based index: the wall carries two SceneDoors, and without it the path
    // would not say that the second is meant.
    EXPECT_EQ(saved.document["components"][0]["partner"], "@Stage1/Wall#SceneDoor[1]");
    EXPECT_EQ(
        saved.document["components"][0]["onOpen"][1],
        json::parse(R"({"target": "@Stage1/Wall#SceneDoor[1]", "method": "SetCode", "arg": 42})"));

    // A component entry uses "type" for its class name, so a field of that name is written inside
    // "fields" to keep the two apart.
    EXPECT_EQ(saved.document["children"][0]["components"][0]["fields"]["type"], "Hammer");

    SceneLoadResult second = loader.LoadText(saved.document.dump(), "levels/saved.json");
    ASSERT_TRUE(second) << second.error;
    SceneSaveResult again = SceneFile::Save(*second.root);
    ASSERT_TRUE(again) << again.error;
    std::string where;
    EXPECT_TRUE(SameDocument(saved.document, again.document, where)) << where;

    // The copy's references point into the copy.
    auto* door = second.root->GetComponent<SceneDoor>();
    // Looked up from the second root, because two trees called Stage1 are in the engine by now and
    // a search by path could just as well return the first one's wall.
    GameObject* wall = &second.root->transform().Find("Wall")->gameObject();
    EXPECT_EQ(door->target.Get(), wall);
    door->onOpen.Invoke();
    EXPECT_EQ(static_cast<SceneDoor*>(Comp(wall, 0))->opened, 1);
}

// References are saved as paths from the root of the saved tree, so a target without such a path,
// or with one that fits two objects, makes the whole save fail with the field named in the error.
TEST_F(SceneLoading, SavingRefusesReferencesItCannotWrite) {
    GameObject* outside = engine().CreateObject("Camera");
    GameObject* root = engine().CreateObject("Root");
    auto* door = root->AddComponent<SceneDoor>();
    door->target = outside;
    SceneSaveResult r = SceneFile::Save(*root);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error,
              "Root#SceneDoor: field \"target\": refers to \"Camera\" outside the saved tree");

    // Two children with the same name share the path @Root/Twin. Assigning the second one also
    // replaces the outside target, so the next error comes from the ambiguity alone.
    engine().CreateObject("Twin", &root->transform());
    door->target = engine().CreateObject("Twin", &root->transform());
    r = SceneFile::Save(*root);
    EXPECT_EQ(
        r.error,
        "Root#SceneDoor: field \"target\": the path @Root/Twin does not name its target uniquely");
}

TEST_F(SceneLoading, PrefabsAreBuiltOnceAndCopiedIndependently) {
    std::map<std::string, int> reads;
    SceneLoaderConfig config = DiskConfig();
    config.readFile = [&](const std::string& name, std::string& text) {
        // Counts by the bare file name: "prefabs/Bolt.json" adds to "Bolt.json". A name without a
        // slash also works, since npos + 1 wraps to 0 and substr keeps it whole.
        ++reads[name.substr(name.rfind('/') + 1)];
        return SceneFile::ReadText(name, text);
    };
    SceneLoader loader(config);
    SceneLoadResult a = loader.Instantiate("prefabs/Grinder.json");
    SceneLoadResult b = loader.Instantiate("prefabs/Grinder.json");
    ASSERT_TRUE(a && b) << a.error << b.error;
    EXPECT_EQ(reads["Grinder.json"], 1);
    // The nested prefab is read a single time as well, although two grinders now hold a bolt.
    EXPECT_EQ(reads["Bolt.json"], 1);
    EXPECT_EQ(a.root->name(), "GrinderTemplate");
    auto* sa = a.root->GetComponent<SceneSpinner>();
    auto* sb = b.root->GetComponent<SceneSpinner>();
    // A reference inside the prefab must be redirected to the copy's own child; a shared disc
    // would tie the two instances together.
    EXPECT_EQ(sa->disc.Get(), &a.root->transform().Find("Disc")->gameObject());
    EXPECT_EQ(sb->disc.Get(), &b.root->transform().Find("Disc")->gameObject());
    sa->rpm = 99;
    EXPECT_EQ(sb->rpm, 1);

    // Templates go with the loader; the instances stay.
    size_t live = Object::LiveCount();
    loader.ClearPrefabs();
    EXPECT_LT(Object::LiveCount(), live);
    // Two copies of three spinners each, none of them lost with the templates.
    EXPECT_EQ(engine().FindObjectsOfType<SceneSpinner>(true).size(), 6u);
}

TEST_F(SceneLoading, FilesServeAsEngineScenes) {
    SceneLoader loader(DiskConfig());
    loader.RegisterScene(engine(), "Level", "levels/good.json");
    // The unreadable file does not stop the test at registration; its error is looked for in the
    // log after the load.
    loader.RegisterScene(engine(), "Broken", "levels/missing.json");
    engine().LoadSceneNow("Level");
    ASSERT_TRUE(engine().Find("Stage1/Wall"));
    engine().LoadSceneNow("Broken");
    // A failed load still replaces the scene: Level is gone, and the reason is found in the log.
    EXPECT_EQ(engine().Find("Stage1"), nullptr);
    EXPECT_TRUE(
        log.Contains(std::string(SCENE_TEST_DATA) + "/levels/missing.json: cannot read the file"));
}

// Written as a plain TEST because it needs engines whose lifetime it controls itself; the
// EngineTest fixture brings its own engine along.
TEST(SceneTemplates, GoWithTheEngineWhenItEndsFirst) {
    const size_t live = Object::LiveCount();
    // Declared outside the inner scope so that the loader outlives the first engine.
    SceneLoader loader(DiskConfig());
    {
        Engine engine(std::make_unique<VirtualClock>(), {.fixedFrameDelta = 1.0 / 60});
        ASSERT_TRUE(loader.Prefab("prefabs/Grinder.json"));
        EXPECT_GT(Object::LiveCount(), live);
    }
    // Back to the number from before the loader was made: the template went with the engine
    // although the loader lives on.
    EXPECT_EQ(Object::LiveCount(), live);
    // A new engine builds the template again instead of using the freed one.
    Engine engine(std::make_unique<VirtualClock>(), {.fixedFrameDelta = 1.0 / 60});
    SceneLoadResult r = loader.Instantiate("prefabs/Grinder.json");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.root->GetComponent<SceneSpinner>()->disc.Get(),
              &r.root->transform().Find("Disc")->gameObject());
}

// Add looks the method up by name and argument kind, and returns false without storing the call if
// nothing fits. Wiring errors therefore show when the hook is built, not when it is invoked.
TEST_F(SceneLoading, HooksWiredFromCodeCheckTheMethod) {
    GameObject* go = engine().CreateObject("Door");
    auto* door = go->AddComponent<SceneDoor>();
    EventHook hook;
    EXPECT_TRUE(hook.Add(door, "SetCode", 7));
    EXPECT_FALSE(hook.Add(door, "SetCode", std::string("seven")));
    EXPECT_FALSE(hook.Add(door, "Close"));
    EXPECT_TRUE(log.Contains("EventHook: SceneDoor has no method \"Close\" taking nothing"));
    // Of three attempts one was stored, SetCode with 7, so the refused ones have no effect here.
    hook.Invoke();
    EXPECT_EQ(door->code, 7);
    EXPECT_EQ(hook.calls.size(), 1u);
}

// ---- broken files -----------------------------------------------------------

struct BrokenCase {
    // Label of the case. It is printed on failure and also becomes the test's name, so no two
    // labels may be equal once punctuation is replaced.
    const char* what;
    // A path that is not in the map reads as a file that cannot be opened, which is how the cases
    // for absent files work.
    std::map<std::string, std::string> files;  // path under assets -> text; loads "levels/l.json"
    // The expected error: the file, then usually a JSON pointer to the entry with the object's
    // path in brackets, then the reason. It is compared whole unless partial is set.
    const char* message;
    bool partial = false;  // the message holds this (the parser's wording, a long path)
    // Keeps googletest's output to the label; printing the struct in full could spill megabytes,
    // as one case holds a text of 5242880 bytes.
    friend void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.what; }
};

class BrokenFiles : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFiles, FailWithFilePathAndReasonAndLeaveNothing) {
    const BrokenCase& c = GetParam();
    // Both numbers are taken before the loader exists and compared after its block ends, so that
    // templates it kept, which go with the loader, do not count as leftovers of a failed load.
    size_t live = Object::LiveCount();
    size_t roots = engine().Roots().size();
    {
        SceneLoaderConfig config;
        config.layerByName = &TestLayers;
        config.readFile = [&](const std::string& name, std::string& text) {
            // The loader asks with the asset folder in front while the map has paths below it:
            // "assets/levels/l.json" is looked up as "levels/l.json". A name shorter than the
            // prefix would make substr throw.
            auto it = c.files.find(name.substr(std::string("assets/").size()));
            // Returning false turns into "cannot read" in the error, for the scene itself as well
            // as for a prefab.
            if (it == c.files.end()) return false;
            text = it->second;
            return true;
        };
        SceneLoader loader(config);
        SceneLoadResult r = loader.Load("levels/l.json");
        EXPECT_FALSE(r);
        if (c.partial)
            EXPECT_THAT(r.error, ::testing::HasSubstr(c.message));
        else
            EXPECT_EQ(r.error, c.message);
    }
    // Objects built before the error was met would show up here, as an extra root or as a higher
    // live count.
    EXPECT_EQ(engine().Roots().size(), roots);
    EXPECT_EQ(Object::LiveCount(), live);
}

// Builds depth objects around a leaf, one inside the other; depth 1 gives {"name": "n",
// "children": [{"name": "leaf"}]}. The table uses 100000, far above the limit of 200, so the
// loader has to stop on its own count. The reported path is long, and the case matches just its
// tail.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i)
        s += "]}";
    return s;
}

// `item` n times, separated by commas.
std::string Repeated(const std::string& item, int n) {
    std::string s;
    // The comma goes before each item but the first, so the list has no trailing one: "null" three
    // times gives null,null,null. The table uses this to go one past a limit, such as 4097 entries
    // against 4096 or 65 components against 64.
    for (int i = 0; i < n; ++i)
        s += (i ? "," : "") + item;
    return s;
}

// Opening part of a scene, left unfinished inside the wall's component list. A case adds its
// components and then closes with ]}]}, for the list, the wall, the children and the root. Lamp
// comes first, so the wall is child 1 and its first component has the pointer
// /children/1/components/0.
const std::string kWall =
    R"({"name": "Stage1", "children": [{"name": "Lamp"}, {"name": "Wall", "components": [)";

// Several values are chosen around limits. The file of 5 << 20 = 5242880 bytes exceeds 4 << 20 =
// 4194304. Layer 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits. With 20000 children
// the root makes one object too many, so the last, index 19999, is refused. A copied prefab counts
// in full: the root and two copies of 8000 make 16001 objects, and the third would reach 24001,
// which is why that pointer ends in /children/2.
INSTANTIATE_TEST_SUITE_P(
    Scene, BrokenFiles,
    ::testing::Values(
        BrokenCase{"missing file", {}, "assets/levels/l.json: cannot read the file"},
        BrokenCase{"not JSON",
                   {{"levels/l.json", "{\"name\": \"Stage1\",}"}},
                   "assets/levels/l.json: not valid JSON at line 1, column 19: syntax error",
                   true},
        // The parser's own out_of_range used to escape and abort the game.
        BrokenCase{"number beyond a double",
                   {{"levels/l.json", "{\"name\": \"S\",\n \"layer\": 1e400}"}},
                   "assets/levels/l.json: not valid JSON at line 2, column 11: number overflow "
                   "parsing '1e400'"},
        BrokenCase{"negative number beyond a double in a field",
                   {{"levels/l.json", kWall + "{\"type\": \"SceneDoor\", \"speed\": -1e999}]}]}"}},
                   "assets/levels/l.json: not valid JSON at line 1, column ",
                   true},
        BrokenCase{"file too large",
                   {{"levels/l.json", std::string(5u << 20, ' ')}},
                   "assets/levels/l.json: 5242880 bytes, larger than the 4194304 a scene file may "
                   "have"},
        BrokenCase{"whole number beyond int",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "count": 2147483648}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/count (Stage1/Wall#SceneDoor): "
                   "field \"count\": 2147483648 is out of the range of int"},
        BrokenCase{
            "whole number below int",
            {{"levels/l.json", kWall + R"({"type": "SceneDoor", "count": -2147483649}]}]})"}},
            "field \"count\": -2147483649 is out of the range of int",
            true},
        BrokenCase{"unsigned number beyond int64 in a grid position",
                   {{"levels/l.json",
                     kWall + R"({"type": "SceneDoor", "size": [1, 18446744073709551615]}]}]})"}},
                   "field \"size\": [x, y]: [1,18446744073709551615] is out of the range of int",
                   true},
        BrokenCase{"number beyond a float",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "speed": 1e300}]}]})"}},
                   "field \"speed\": 1e+300 is out of the range of a float",
                   true},
        BrokenCase{
            "vector part beyond a float",
            {{"levels/l.json", kWall + R"({"type": "SceneDoor", "offset": [0, 1e39, 0]}]}]})"}},
            "field \"offset\": [1]: 1e+39 is out of the range of a float",
            true},
        BrokenCase{"position beyond a float",
                   {{"levels/l.json", R"({"name": "S", "position": [0, 0, -1e300]})"}},
                   "assets/levels/l.json: /position (S): expected [x, y, z] numbers"},
        BrokenCase{"enumeration number that is no value",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "tool": 7}]}]})"}},
                   "field \"tool\": 7 is not a value of scene_test::Tool",
                   true},
        BrokenCase{"layer number that would wrap into range",
                   {{"levels/l.json", R"({"name": "S", "layer": 4294967297})"}},
                   "assets/levels/l.json: /layer (S): layer 4294967297 is not in 0-31"},
        BrokenCase{"list longer than a field allows",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "targets": [)" +
                                          Repeated("null", 4097) + "]}]}]}"}},
                   "field \"targets\": 4097 entries, at most 4096 allowed",
                   true},
        BrokenCase{"text longer than a field allows",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "label": ")" +
                                          std::string(5000, 'x') + "\"}]}]}"}},
                   "field \"label\": a text of 5000 bytes, at most 4096 allowed",
                   true},
        BrokenCase{"name too long",
                   {{"levels/l.json", "{\"name\": \"" + std::string(300, 'n') + "\"}"}},
                   "assets/levels/l.json: /name: a name longer than 256 bytes"},
        BrokenCase{"too many components on an object",
                   {{"levels/l.json", R"({"name": "S", "components": [)" +
                                          Repeated(R"({"type": "SceneSpinner"})", 65) + "]}"}},
                   "assets/levels/l.json: /components (S): more than 64 components on one object"},
        BrokenCase{"too many objects in a file",
                   {{"levels/l.json", R"({"name": "S", "children": [)" +
                                          Repeated(R"({"name": "c"})", 20000) + "]}"}},
                   "assets/levels/l.json: /children/19999 (S): more than 20000 objects in one "
                   "file"},
        BrokenCase{"prefab copies counted as objects",
                   {{"levels/l.json", R"({"name": "S", "children": [)" +
                                          Repeated(R"({"prefab": "p/Big.json"})", 3) + "]}"},
                    {"p/Big.json",
                     R"({"name": "B", "children": [)" + Repeated(R"({"name": "c"})", 7999) + "]}"}},
                   "assets/levels/l.json: /children/2 (S): more than 20000 objects in one file"},
        BrokenCase{"unknown component",
                   {{"levels/l.json", kWall + R"({"type": "Voxelizr"}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0 (Stage1/Wall): unknown "
                   "component \"Voxelizr\""},
        BrokenCase{"unknown field",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor"},
                                                 {"type": "SceneDoor", "sizee": 3}]}]})"}},
                   "assets/levels/l.json: /children/1/components/1 (Stage1/Wall#SceneDoor[1]): "
                   "unknown field \"sizee\""},
        BrokenCase{"wrong type",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "count": "three"}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/count (Stage1/Wall#SceneDoor): "
                   "field \"count\": expected an integer"},
        BrokenCase{"wrong type inside fields",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor",
                                                  "fields": {"type": "Drill"}}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/fields/type "
                   "(Stage1/Wall#SceneDoor): field \"type\": ",
                   true},
        BrokenCase{"fields not an object",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "fields": 3}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/fields "
                   "(Stage1/Wall#SceneDoor): expected an object of field values"},
        BrokenCase{
            "wrong type in a list",
            {{"levels/l.json", kWall + R"({"type": "SceneDoor", "targets": ["@.", 3]}]}]})"}},
            "assets/levels/l.json: /children/1/components/0/targets "
            "(Stage1/Wall#SceneDoor): field \"targets\": [1]: expected a reference "
            "\"@path\" or null"},
        BrokenCase{
            "dangling reference",
            {{"levels/l.json", kWall + R"({"type": "SceneDoor", "target": "@Stage1/Wal"}]}]})"}},
            "assets/levels/l.json: /children/1/components/0/target (Stage1/Wall#SceneDoor): "
            "field \"target\": dangling reference \"@Stage1/Wal\": no \"Wal\" under Stage1"},
        BrokenCase{"reference not from the top",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor", "target": "@Wall"}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/target (Stage1/Wall#SceneDoor): "
                   "field \"target\": dangling reference \"@Wall\": paths start at the top object "
                   "\"Stage1\" (or \".\")"},
        BrokenCase{
            "reference to a missing component",
            {{"levels/l.json",
              kWall + R"({"type": "SceneDoor", "partner": "@Stage1/Wall#SceneDoor[1]"}]}]})"}},
            "assets/levels/l.json: /children/1/components/0/partner "
            "(Stage1/Wall#SceneDoor): field \"partner\": dangling reference "
            "\"@Stage1/Wall#SceneDoor[1]\": Wall has only 1 SceneDoor"},
        BrokenCase{
            "reference of the wrong type",
            {{"levels/l.json", kWall + R"({"type": "SceneDoor", "partner": "@./Lamp"}]}]})"}},
            "assets/levels/l.json: /children/1/components/0/partner "
            "(Stage1/Wall#SceneDoor): field \"partner\": reference @./Lamp has the wrong "
            "type"},
        BrokenCase{"ambiguous reference",
                   {{"levels/l.json",
                     R"({"name": "S", "children": [{"name": "A"}, {"name": "A"}],
                         "components": [{"type": "SceneDoor", "target": "@S/A"}]})"}},
                   "assets/levels/l.json: /components/0/target (S#SceneDoor): field \"target\": "
                   "dangling reference \"@S/A\": more than one \"A\" under S"},
        BrokenCase{"hook method missing",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor",
                                 "onOpen": [{"target": "@Stage1/Wall#SceneDoor", "method": "Opne"}]}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/onOpen "
                   "(Stage1/Wall#SceneDoor): field \"onOpen\": [0]: no method \"Opne\" on "
                   "SceneDoor"},
        BrokenCase{"hook argument of the wrong kind",
                   {{"levels/l.json", kWall + R"({"type": "SceneDoor",
                                 "onOpen": [{"target": "@./Lamp", "method": "SetActive", "arg": 1}]}]}]})"}},
                   "assets/levels/l.json: /children/1/components/0/onOpen "
                   "(Stage1/Wall#SceneDoor): field \"onOpen\": [0]: method \"SetActive\" takes a "
                   "bool"},
        BrokenCase{"objects nested too deep",
                   {{"levels/l.json", Nested(100000)}},
                   "/n/n/n): objects nested deeper than 200",
                   true},
        BrokenCase{"unknown key on an object",
                   {{"levels/l.json",
                     R"({"name": "S", "children": [{"name": "A", "positon": [0, 0, 0]}]})"}},
                   "assets/levels/l.json: /children/0 (S/A): unknown key \"positon\""},
        BrokenCase{"object without a name",
                   {{"levels/l.json", R"({"name": "S", "children": [{"active": true}]})"}},
                   "assets/levels/l.json: /children/0 (S): expected a \"name\""},
        BrokenCase{"bad transform",
                   {{"levels/l.json", R"({"name": "S", "scale": [1, 1]})"}},
                   "assets/levels/l.json: /scale (S): expected [x, y, z] numbers"},
        BrokenCase{"unknown layer name",
                   {{"levels/l.json", R"({"name": "S", "layer": "Glass"})"}},
                   "assets/levels/l.json: /layer (S): unknown layer \"Glass\""},
        BrokenCase{"layer out of range",
                   {{"levels/l.json", R"({"name": "S", "layer": 32})"}},
                   "assets/levels/l.json: /layer (S): layer 32 is not in 0-31"},
        BrokenCase{
            "bad prefab path",
            {{"levels/l.json",
              R"({"name": "S", "children": [{"prefab": "prefabs/Nope.json", "name": "G"}]})"}},
            "assets/levels/l.json: /children/0/prefab (S/G): bad prefab path "
            "\"prefabs/Nope.json\": cannot read assets/prefabs/Nope.json"},
        BrokenCase{
            "prefab path leaving the asset folder",
            {{"levels/l.json", R"({"name": "S", "children": [{"prefab": "../secret.json"}]})"}},
            "assets/levels/l.json: /children/0/prefab (S): bad prefab path "
            "\"../secret.json\" (expected a relative path inside the asset folder)"},
        BrokenCase{"broken prefab",
                   {{"levels/l.json", R"({"name": "S", "children": [{"prefab": "p/G.json"}]})"},
                    {"p/G.json", R"({"name": "G", "components": [{"type": "Nope"}]})"}},
                   "assets/levels/l.json: /children/0/prefab (S): prefab \"p/G.json\": "
                   "assets/p/G.json: /components/0 (G): unknown component \"Nope\""},
        BrokenCase{"cyclic prefab",
                   {{"levels/l.json", R"({"name": "S", "children": [{"prefab": "p/A.json"}]})"},
                    {"p/A.json", R"({"name": "A", "children": [{"prefab": "p/B.json"}]})"},
                    {"p/B.json", R"({"name": "B", "children": [{"prefab": "p/A.json"}]})"}},
                   "assets/levels/l.json: /children/0/prefab (S): prefab \"p/A.json\": "
                   "assets/p/A.json: /children/0/prefab (A): prefab \"p/B.json\": "
                   "assets/p/B.json: /children/0/prefab (B): cyclic prefab p/A.json -> p/B.json "
                   "-> p/A.json"},
        BrokenCase{"override of a missing child",
                   {{"levels/l.json",
                     R"({"name": "S", "children": [{"prefab": "p/G.json",
                          "overrides": {"Dsc#SceneSpinner": {"rpm": 1}}}]})"},
                    {"p/G.json", R"({"name": "G", "children": [{"name": "Disc"}]})"}},
                   "assets/levels/l.json: /children/0/overrides/Dsc#SceneSpinner (S/G): override "
                   "\"Dsc#SceneSpinner\": no \"Dsc\" under G"},
        BrokenCase{
            "override that is not a path",
            {{"levels/l.json",
              R"({"name": "S", "children": [{"prefab": "p/G.json", "overrides": {"rpm": 1}}]})"},
             {"p/G.json", R"({"name": "G"})"}},
            "assets/levels/l.json: /children/0/overrides/rpm (S/G): unknown override "
            "\"rpm\" (expected position, rotation, scale, active or "
            "\"Child/Path#Component\")"},
        BrokenCase{
            "override of an unknown field",
            {{"levels/l.json",
              R"({"name": "S", "children": [{"prefab": "p/G.json",
                          "overrides": {"Disc#SceneSpinner": {"rpn": 1}}}]})"},
             {"p/G.json",
              R"({"name": "G", "children": [{"name": "Disc", "components": [{"type": "SceneSpinner"}]}]})"}},
            "assets/levels/l.json: /children/0/overrides/Disc#SceneSpinner "
            "(S/G/Disc#SceneSpinner): unknown field \"rpn\""}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // Googletest accepts letters, digits and underscores in a parameter name, so other
        // characters become underscores: "not JSON" turns into not_JSON. Names have to be unique
        // within the suite.
        std::string n;
        for (const char* p = info.param.what; *p; ++p)
            n += std::isalnum(*p) ? *p : '_';
        return n;
    });
