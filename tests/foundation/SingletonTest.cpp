/*
 * Checks where a singleton's instance comes from: a live component, an object carrying the type's
 * name, a copy of a registered template, or a new empty object. Small component types with a named
 * template, an unnamed one or none lead the lookup down these routes, and the analytics controller
 * shows a copy that outlives scene loads. The log is checked next to the results because a failed
 * template is reported there while the lookup still succeeds. The closing tests cover the factory,
 * which hands out a new object on each call instead of keeping one in a slot.
 */
#include "foundation/Singleton.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FoundationFixture.h"
#include "foundation/Factory.h"
#include "services/AnalyticsController.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace foundation_test {

// Has no template, so when nothing suitable is in the scene the lookup makes an empty object for
// it.
class Solo : public Common::Singleton::Singleton<Solo> {
    BREAKIN_COMPONENT(Solo)
public:
    int value = 0;
    static void Fields(platform::FieldTable<Solo>& t) { t.Add("value", &Solo::value); }
};

// Made from the template "SoloTemplate".
class Templated : public Common::Singleton::Singleton<Templated> {
    BREAKIN_COMPONENT(Templated)
public:
    // Listed in the field table below, so a copy takes it over from its template. The tests use it
    // to see that the instance really came from there.
    int value = 0;
    static Common::Singleton::TemplateAttribute Template() { return {"SoloTemplate"}; }
    static void Fields(platform::FieldTable<Templated>& t) { t.Add("value", &Templated::value); }
};

// Made from a template under its own name (the attribute without a name).
class Unnamed : public platform::Component {
    BREAKIN_COMPONENT(Unnamed)
public:
    int value = 0;
    // With an empty attribute the template is looked up under the short type name, "Unnamed",
    // without the namespace.
    static Common::Singleton::TemplateAttribute Template() { return {}; }
    static void Fields(platform::FieldTable<Unnamed>& t) { t.Add("value", &Unnamed::value); }
};

// Has neither template nor fields, which makes it the factory's simplest case.
class Plain : public platform::Component {
    BREAKIN_COMPONENT(Plain)
};

}  // namespace foundation_test

namespace {

using Common::Analytics::AnalyticsController;
using foundation_test::Plain;
using foundation_test::Solo;
using foundation_test::Templated;
using foundation_test::Unnamed;

class SingletonTest : public FoundationTest {
protected:
    // A detached template holding a component C whose value is `value`.
    template <class C>
    platform::GameObject* MakeTemplate(const std::string& name, int value) {
        // The template is built detached from the scene, so that a lookup ends at a copy of it and
        // not at the template itself.
        auto* root = engine().CreateDetached(name);
        root->AddComponent<C>()->value = value;
        return root;
    }
};

TEST_F(SingletonTest, LookupFindsOrMakesTheInstance) {
    // The lookup matches objects by the type name with its namespace, not by the short name.
    const std::string full = "foundation_test::Solo";
    struct Case {
        const char* name;
        // A null result means that no object is expected beforehand and the lookup has to make
        // one.
        std::function<platform::GameObject*(platform::Engine&)> arrange;  // the expected object
        bool expectAddedObject;
    };
    const Case cases[] = {
        {"an active component",
         [](platform::Engine& e) {
             auto* go = e.CreateObject("somewhere");
             go->AddComponent<Solo>();
             return go;
         },
         false},
        {"an object with the full type name",
         [&](platform::Engine& e) { return e.CreateObject(full); }, false},
        {"an object with the full type name and (Clone)",
         [&](platform::Engine& e) { return e.CreateObject(full + "(Clone)"); }, false},
        {"nothing", [](platform::Engine&) { return nullptr; }, true},
    };
    for (const auto& c : cases) {
        // Each case needs an empty scene. A Solo left over from the case before would be found
        // first and hide the route under test.
        for (auto* r : engine().Roots())
            engine().DestroyImmediate(r);
        platform::GameObject* expected = c.arrange(engine());
        // Counted after the arranging step, so the difference below is only what the lookup itself
        // added.
        size_t before = engine().Roots().size();
        Solo* s = Solo::Instance();
        ASSERT_NE(s, nullptr) << c.name;
        if (expected) {
            // In the two cases matched by name the object holds no Solo at first, so passing here
            // means the lookup added the component to that object.
            EXPECT_EQ(&s->gameObject(), expected) << c.name;
        }
        if (c.expectAddedObject) {
            EXPECT_EQ(engine().Roots().size(), before + 1) << c.name;
            EXPECT_EQ(s->gameObject().name(), full) << c.name;
        }
        EXPECT_TRUE(Solo::IsAwake()) << c.name;
        EXPECT_EQ(Solo::Instance(), s) << c.name << ": the slot holds it";
    }
}

TEST_F(SingletonTest, DestroyedInstanceIsLookedUpAgain) {
    Solo* first = Solo::Instance();
    // Destroying the object also empties the slot, without waiting for a frame.
    engine().DestroyImmediate(&first->gameObject());
    EXPECT_FALSE(Solo::IsAwake());
    auto* go = engine().CreateObject("replacement");
    auto* second = go->AddComponent<Solo>();
    // The slot must not hand out the destroyed component. A new lookup runs and finds the
    // replacement rather than making a third object.
    EXPECT_EQ(Solo::Instance(), second);
}

TEST_F(SingletonTest, TwoInstancesRaiseTooMany) {
    engine().CreateObject("a")->AddComponent<Solo>();
    engine().CreateObject("b")->AddComponent<Solo>();
    try {
        // Nothing has asked for the instance yet, so the lookup sees both components, and it
        // throws instead of choosing one.
        Solo::Instance();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), StartsWith("Too many (2) Solo"));
    }
    EXPECT_TRUE(log.Contains("Singleton: there are 2 of Solo"));
}

TEST_F(SingletonTest, TemplateAttributeCopiesTheNamedTemplate) {
    int builds = 0;
    // Registered as a builder, which runs when the template is needed; the counter shows that this
    // happened once.
    Common::Resources::Register("SoloTemplate", [&]() -> platform::GameObject* {
        ++builds;
        return MakeTemplate<Templated>("SoloTemplate", 7);
    });
    Templated* t = Templated::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value, 7);
    // The suffix shows that the instance is a copy. The template keeps its plain name, and the
    // copy is active in the scene although the template is detached.
    EXPECT_EQ(t->gameObject().name(), "SoloTemplate(Clone)");
    EXPECT_TRUE(t->gameObject().activeInHierarchy());
    EXPECT_EQ(builds, 1);
}

TEST_F(SingletonTest, MissingTemplateIsLoggedAndAnEmptyObjectTakesItsPlace) {
    // No template is registered in this test, so it depends on the registry not holding the one
    // from the test before.
    Templated* t = Templated::Instance();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gameObject().name(), "foundation_test::Templated");
    EXPECT_TRUE(
        log.Contains("Instantiating template \"SoloTemplate\" of foundation_test::Templated "
                     "failed although TemplateAttribute is set: no template named "
                     "\"SoloTemplate\""));
}

TEST_F(SingletonTest, ActivateSwitchesTheObjectOn) {
    auto* go = engine().CreateObject("holder");
    Solo* s = go->AddComponent<Solo>();
    go->SetActive(false);
    // The slot is filled by hand, so the test does not depend on whether a lookup finds a
    // component on an inactive object.
    Solo::SetInstance(s);
    EXPECT_EQ(Solo::Activate(), s);
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(SingletonTest, EnabledAndDisabledAreAnnounced) {
    std::vector<std::string> events;
    // The event belongs to the type and not to an object, and this handler holds a reference to a
    // local list, so it has to be removed before the test ends.
    int id = Solo::onActivated.Add([&](bool on, const platform::ComponentType& type) {
        events.push_back((on ? "on " : "off ") + type.name);
    });
    auto* go = engine().CreateObject("x");
    go->AddComponent<Solo>();
    go->SetActive(false);
    go->SetActive(true);
    // The switch-off after this must leave no entry, which is why three events are expected
    // although the object changes state four times. The first "on" comes from adding the component
    // to an active object.
    Solo::onActivated.Remove(id);
    go->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"on Solo", "off Solo", "on Solo"}));
}

TEST_F(SingletonTest, DLogPrefixesTheFullTypeName) {
    Solo::DLog("hello");
    AnalyticsController::DLog("x");
    EXPECT_TRUE(log.Contains("[Game]: foundation_test::Solo: hello"));
    EXPECT_TRUE(log.Contains("[Game]: Common::Analytics::AnalyticsController: x"));
}

TEST_F(SingletonTest, AnalyticsControllerKeepsOneCopyAcrossSceneLoads) {
    engine().RegisterScene("A", [] {});
    engine().RegisterScene("B", [] {});
    engine().LoadSceneNow("A");
    AnalyticsController* first = AnalyticsController::Activate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Common::Analytics::AnalyticsController");

    auto* dup = engine().CreateObject("dup");
    dup->AddComponent<AnalyticsController>();
    // As with the settings, the surplus copy removes itself only when a frame lets it start.
    engine().Frame();
    EXPECT_EQ(engine().Find("dup"), nullptr) << "the second copy removed itself";

    engine().LoadSceneNow("B");
    // Getting the same pointer after the load shows that the object was carried over from scene A
    // and not made again.
    EXPECT_EQ(AnalyticsController::Instance(), first);

    AnalyticsController::SetUserProperty("LaunchCount", 3);
    // An empty value still produces a log line, and numbers go through the same call as text.
    AnalyticsController::SetUserProperty("Install date", "");
    EXPECT_TRUE(log.Contains(
        "[Game]: Common::Analytics::AnalyticsController: SetUserProperty:LaunchCount to: 3"));
    EXPECT_TRUE(log.Contains(
        "[Game]: Common::Analytics::AnalyticsController: SetUserProperty:Install date to: "));
}

TEST_F(SingletonTest, FactoryMakesFromTheTemplateOnceLoaded) {
    int builds = 0;
    Common::Resources::Register("Unnamed", [&]() -> platform::GameObject* {
        ++builds;
        return MakeTemplate<Unnamed>("Unnamed", 3);
    });
    Unnamed* a = Common::Singleton::Factory<Unnamed>::Instantiate();
    // Two calls give two separate objects but only one build: the template is kept after the first
    // call and copied again for the second.
    Unnamed* b = Common::Singleton::Factory<Unnamed>::Instantiate();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->value, 3);
    EXPECT_EQ(b->value, 3);
    EXPECT_EQ(builds, 1);

    Plain* p = Common::Singleton::Factory<Plain>::Instantiate();
    ASSERT_NE(p, nullptr);
    // The factory names an empty object after the short type name, while the singleton lookup uses
    // the full one.
    EXPECT_EQ(p->gameObject().name(), "Plain");
}

TEST_F(SingletonTest, FactoryFallsBackOrGivesNullForAWrongTemplate) {
    // No template is registered yet, so the factory logs the failure and still returns a component
    // on a new empty object.
    Unnamed* fallback = Common::Singleton::Factory<Unnamed>::Instantiate();
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->gameObject().name(), "Unnamed");
    EXPECT_TRUE(log.Contains("failed although TemplateAttribute is set"));

    // A template that holds no Unnamed yields none.
    Common::Resources::Register("Unnamed", engine().CreateDetached("Unnamed"));
    // This is a different outcome from a missing template: one that exists but lacks the component
    // gives null instead of an empty object, so callers have to check the result.
    EXPECT_EQ(Common::Singleton::Factory<Unnamed>::Instantiate(), nullptr);
}

}  // namespace
