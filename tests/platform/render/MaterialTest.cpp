// Material render modes as a standard lit shader's properties set them, and
// the order the renderer draws them in.
#include "RenderTestUtil.h"
#include "platform/render/Assets.h"
#include "platform/render/RenderQuality.h"

using namespace platform;

namespace {

// Checks how a material's loose properties become the state it is drawn with, and how that state
// orders a frame. Each row of the mode table holds the values to set and the result to expect;
// Apply writes a row into a material, and the tests then read it back through state() or through
// the plan of a rendered frame. The asset test uses a global registry and empties it again. The
// last test stands apart: it checks how a quality level is chosen from a request and a driver
// name.
struct Mode {
    const char* name;
    int src, dst, zwrite;
    bool alphaTest, alphaBlend, premultiply;
    int queue;
    // What the renderer must do.
    BlendFactor wantSrc, wantDst;
    int wantQueue;
    bool wantSorted;
};

// The blend numbers pair with the wanted factors: 0 is Zero, 1 is One, 5 is SrcAlpha and 10 is
// OneMinusSrcAlpha. A queue of -1 sets no queue, so the material falls back to 2000. The draw
// order tests pick rows by index, so the rows must keep their places.
const Mode kModes[] = {
    {"Opaque", 1, 0, 1, false, false, false, -1, BlendFactor::One, BlendFactor::Zero, 2000, false},
    {"Cutout", 1, 0, 1, true, false, false, 2450, BlendFactor::One, BlendFactor::Zero, 2450, false},
    {"Fade", 5, 10, 0, false, true, false, 3000, BlendFactor::SrcAlpha,
     BlendFactor::OneMinusSrcAlpha, 3000, true},
    {"Transparent", 1, 10, 0, false, false, true, 3000, BlendFactor::One,
     BlendFactor::OneMinusSrcAlpha, 3000, true},
};

// Writes every property and switches each keyword explicitly on or off, so the result depends on
// the row alone and not on what the material held before.
void Apply(Material& m, const Mode& mode) {
    m.SetInt("_SrcBlend", mode.src);
    m.SetInt("_DstBlend", mode.dst);
    m.SetInt("_ZWrite", mode.zwrite);
    const auto kw = [&](const char* k, bool on) {
        if (on)
            m.EnableKeyword(k);
        else
            m.DisableKeyword(k);
    };
    kw("_ALPHATEST_ON", mode.alphaTest);
    kw("_ALPHABLEND_ON", mode.alphaBlend);
    kw("_ALPHAPREMULTIPLY_ON", mode.premultiply);
    m.SetRenderQueue(mode.queue);
}

TEST(MaterialTest, RenderModesBecomeTheDrawState) {
    Material m("m");
    // Switch through every pair of modes, so nothing of the previous one lingers.
    for (const Mode& from : kModes)
        for (const Mode& to : kModes) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            Apply(m, from);
            (void)m.state();
            // The state was read once after the first mode, so a result remembered from then would
            // show up here as stale values.
            Apply(m, to);
            const RenderState& s = m.state();
            EXPECT_EQ(s.src, to.wantSrc);
            EXPECT_EQ(s.dst, to.wantDst);
            EXPECT_EQ(s.zWrite, to.zwrite == 1);
            EXPECT_EQ(s.alphaTest, to.alphaTest);
            EXPECT_EQ(s.premultiply, to.premultiply);
            // No mode sets the cutoff, so it must keep its default through every switch.
            EXPECT_FLOAT_EQ(s.cutoff, 0.5f);
            EXPECT_EQ(s.queue, to.wantQueue);
            EXPECT_EQ(m.renderQueue(), to.wantQueue);
            EXPECT_EQ(s.sorted(), to.wantSorted);
            EXPECT_EQ(m.GetInt("_SrcBlend"), to.src);
            EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), to.alphaBlend);
        }
}

TEST(MaterialTest, PropertiesAndCopies) {
    Material m("glass", ShaderKind::Lit);
    EXPECT_EQ(m.color(), Color::White());
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::Black());
    m.SetColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(m.color(), Color(1, 0, 0, 0.5f));
    m.SetFloat("_Glossiness", 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.9f);
    // Reading a property that was never set gives zero instead of failing.
    EXPECT_EQ(m.GetInt("_Unknown"), 0);
    m.SetInt("_SrcBlend", 99);  // not a factor: the default stays
    EXPECT_EQ(m.state().src, BlendFactor::One);

    Material copy = m;  // an independent instance
    // Copying must duplicate the properties and keywords; if they were shared, these edits would
    // show up in m below.
    copy.SetColor({0, 0, 1, 1});
    copy.EnableKeyword("_ALPHATEST_ON");
    EXPECT_EQ(m.color(), Color(1, 0, 0, 0.5f));
    EXPECT_FALSE(m.IsKeywordEnabled("_ALPHATEST_ON"));
    EXPECT_TRUE(copy.state().alphaTest);
    EXPECT_FALSE(m.state().alphaTest);

    // Particles and sprites blend by default.
    Material p("fx", ShaderKind::Particle);
    EXPECT_TRUE(p.state().blends());
    EXPECT_EQ(p.renderQueue(), 3000);
    EXPECT_FALSE(p.state().zWrite);
}

TEST(MaterialTest, AssetsAreFoundByName) {
    auto m = Material::Create("BurntCube");
    Assets::AddMaterial(m);
    EXPECT_EQ(Material::FindAsset("BurntCube"), m);
    EXPECT_EQ(Material::FindAsset("nope"), nullptr);
    EXPECT_EQ(Mesh::FindAsset("Cube"), Mesh::Cube());
    // Clearing forgets registered materials, but the built-in cube is found without registration
    // and must survive. It also keeps this test's material from being found by later tests.
    Assets::Clear();
    EXPECT_EQ(Material::FindAsset("BurntCube"), nullptr);
    EXPECT_EQ(Mesh::FindAsset("Cube"), Mesh::Cube());
}

class DrawOrder : public RenderTest {};

TEST_F(DrawOrder, OpaqueThenCutoutThenTransparentBackToFront) {
    // The camera looks along +z from z = -10, so a larger z is farther away: the blended cubes at
    // z = 5, 3 and 1 are 15, 13 and 11 units deep.
    MakeCamera({0, 0, -10});
    MaterialPtr mats[4];
    for (int i = 0; i < 4; ++i) {
        mats[i] = Material::Create(kModes[i].name);
        Apply(*mats[i], kModes[i]);
    }
    // Transparent cubes at several depths, made near-first to show the sort.
    MakeCube({0, 0, 1}, mats[3]);
    MakeCube({0, 0, 5}, mats[3]);
    MakeCube({0, 0, 3}, mats[2]);
    MakeCube({1, 0, 0}, mats[1]);
    MakeCube({2, 0, 0}, mats[0]);
    Frames(1);
    const auto& items = renderer().lastPlan().passes.at(0).items;
    ASSERT_EQ(items.size(), 5u);
    // The opaque cube was made last and is still drawn first: the queue decides, not the order of
    // creation.
    EXPECT_EQ(items[0].material, mats[0].get());
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Batch);
    EXPECT_EQ(items[1].material, mats[1].get());
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(items[i].kind, DrawItem::Kind::Instance);
    EXPECT_GT(items[2].distance, items[3].distance);
    EXPECT_GT(items[3].distance, items[4].distance);
    // Distance outranks material here: the "Fade" cube at z = 3 comes between the two
    // "Transparent" ones, so those two cannot be merged without breaking the order.
    EXPECT_EQ(items[2].material, mats[3].get());  // the far one at z = 5
    EXPECT_EQ(items[3].material, mats[2].get());
    // Each transparent cube is its own draw: 2 + 3 + background.
    EXPECT_EQ(renderer().stats().drawCalls, 6);

    // Switching a material to opaque at run time takes effect next frame.
    Apply(*mats[3], kModes[0]);
    Frames(1);
    // The two cubes that turned opaque no longer need sorting and merge into one batch: that
    // batch, the first opaque cube, the cutout cube and the "Fade" cube make four.
    EXPECT_EQ(renderer().lastPlan().passes[0].items.size(), 4u);
}

TEST_F(DrawOrder, AFadingWallOfManyCubesStaysOneDraw) {
    MakeCamera({0, 0, -30});
    auto fade = Material::Create("fade");
    Apply(*fade, kModes[2]);
    for (int i = 0; i < 100; ++i)
        MakeCube({float(i % 10), float(i / 10), 0}, fade);
    Frames(1);
    const auto& items = renderer().lastPlan().passes.at(0).items;
    ASSERT_EQ(items.size(), 1u);
    // Unlike the few blended cubes above, which each got an item of their own, a hundred sharing
    // one material and one plane are drawn together.
    EXPECT_EQ(items[0].kind, DrawItem::Kind::Batch);
    EXPECT_EQ(renderer().stats().instancesDrawn, 100);
}

}  // namespace

TEST(RenderQuality, SoftwareRasterisersGetTheLighterQualityUnlessOneIsAsked) {
    using platform::RenderQuality;
    struct Case {
        RenderQuality wanted;
        const char* driver;
        RenderQuality got;
    };
    // The driver name matters only for Auto, where an unknown or empty one counts as real
    // hardware. An explicit request wins in both directions, even High on a software rasteriser.
    const Case cases[] = {
        {RenderQuality::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::Low},
        {RenderQuality::Auto, "softpipe", RenderQuality::Low},
        {RenderQuality::Auto, "Google SwiftShader", RenderQuality::Low},
        {RenderQuality::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", RenderQuality::High},
        {RenderQuality::Auto, "", RenderQuality::High},
        {RenderQuality::High, "llvmpipe (LLVM 15.0.6, 256 bits)", RenderQuality::High},
        {RenderQuality::Low, "NVIDIA GeForce RTX 3060", RenderQuality::Low},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::ResolveRenderQuality(c.wanted, c.driver), c.got) << c.driver;
    // Starts at the opposite value, so the successful parse has to be what changes it; names are
    // case-sensitive.
    RenderQuality q = RenderQuality::High;
    EXPECT_TRUE(platform::ParseRenderQuality("low", q));
    EXPECT_EQ(q, RenderQuality::Low);
    EXPECT_FALSE(platform::ParseRenderQuality("Low", q));
    EXPECT_EQ(q, RenderQuality::Low) << "a bad name leaves the choice as it was";
}
