// What the tools ask of the level and the layers.
#include <gtest/gtest.h>

#include "platform/physics/Layers.h"
#include "tools/ToolQueries.h"

using Gameplay::Game::DestructibleType;
using Gameplay::Tools::ToolQueries;
using platform::Layers;

TEST(ToolQueries, TargetLayersFollowRenamedLayers) {
    Layers::Reset();
    EXPECT_EQ(ToolQueries::LayerOf(DestructibleType::Cube), 9);
    EXPECT_EQ(ToolQueries::LayerOf(DestructibleType::Wire), 21);
    // Asked again after a rename, the answer is the new layer's.
    Layers::SetLayerName(9, "Block");
    Layers::SetLayerName(25, "Cube");
    EXPECT_EQ(ToolQueries::LayerOf(DestructibleType::Cube), 25);
    Layers::SetLayerName(25, "");
    EXPECT_EQ(ToolQueries::LayerOf(DestructibleType::Cube), -1);
    Layers::Reset();
    EXPECT_EQ(ToolQueries::LayerOf(DestructibleType::Cube), 9);
    EXPECT_EQ(ToolQueries::LayerOf(DestructibleType::Wire), 21);
}
