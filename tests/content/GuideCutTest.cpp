// A cut that follows a stage's guide frame, one cube wide, lets the piece
// inside fall, and that alone must end the stage: a player who has visibly
// cut the piece out is never left grinding on for a share of cubes that the
// picture does not ask for. Every catalogue grid with a frame guide.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CatalogueFixture.h"
#include "app/GameScene.h"
#include "content/ShapeMesh.h"
#include "cutting/Voxelizer.h"
#include "level/Level.h"
#include "level/LevelManager.h"

namespace {

using Gameplay::CuttingSystem::Voxelizer;
using Gameplay::Game::Level;
using Gameplay::Game::LevelManager;
using platform::Vec3;

class GuideCutTest : public CatalogueTest {};

TEST_F(GuideCutTest, CuttingAlongTheGuideEndsTheStage) {
    LevelManager* lm = LoadGame();
    ASSERT_NE(lm, nullptr);
    int checked = 0;
    for (int i = 0; i < static_cast<int>(lm->levels.size()); ++i) {
        lm->curLevelIndex = i;
        lm->RestartLevel();
        Frames(2);
        Level* level = lm->GetCurLevel();
        ASSERT_NE(level, nullptr);
        for (const Gameplay::Game::LevelLayer& stage : level->layers) {
            auto* grid = dynamic_cast<Voxelizer*>(stage.CheckDone.Get());
            if (!grid || stage.Lines.size() != 1 || !stage.Lines[0]) continue;
            const platform::GameObject& guide = *stage.Lines[0];
            const auto* shape = guide.GetComponent<Content::ShapeMesh>();
            if (!shape || shape->shape != Content::ShapeKind::Frame) continue;
            const std::string what =
                "level " + std::to_string(i + 1) + " " + grid->gameObject().name();
            SCOPED_TRACE(what);
            ++checked;
            // The line drawn: the band between the frame's outer edge and its
            // inner edge, in the grid's plane. From the shape's measures: a
            // later stage's guide has not been shown yet, so it has no mesh.
            const Vec3 scale = guide.transform().lossyScale();
            platform::Bounds outer;
            outer.center = guide.transform().position();
            outer.extents = shape->size * scale / 2.f;
            const float border = shape->border * scale.x;
            const Vec3 cell = grid->cellSize() * grid->transform().lossyScale();
            auto onLine = [&](const Vec3& p) {
                const Vec3 d = glm::abs(p - outer.center);
                const bool inOuter =
                    d.x <= outer.extents.x + cell.x / 2 && d.y <= outer.extents.y + cell.y / 2;
                const bool inInner = d.x < outer.extents.x - border - cell.x / 2 &&
                                     d.y < outer.extents.y - border - cell.y / 2;
                return inOuter && !inInner;
            };
            for (int y = 0; y < grid->rows(); ++y)
                for (int x = 0; x < grid->columns(); ++x)
                    if (onLine(grid->transform().TransformPoint(grid->CellCentre({x, y}))))
                        grid->HitCube({x, y}, 1.f, 1e6f);
            for (int f = 0; f < 10 && !grid->IsDone(); ++f) {
                Voxelizer::WaitForRegionPasses();
                engine().Frame();
            }
            EXPECT_TRUE(grid->IsDone())
                << what << ": cut out along its guide, " << grid->countCubes() << " of "
                << grid->countAllCubes() << " cubes left, needs " << grid->percentComplete
                << " % gone";
        }
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
