// Grids: the bot drags the grinder or laser round a ring inside the border,
// then in rows, then one cube at a time.
#include "app/autoplay/BotState.h"

namespace app {

void AutoplayBot::State::WorkGrid(Voxelizer& grid, Tools tool) {
    if (grid.countCubes() <= 0) return;
    // The cubes are only looked at when a new way over the grid is planned;
    // following a planned path needs none of them (a dense grid has
    // thousands, and the bot must not cost more than the game it plays).
    const bool planning = path.empty() || strategy == 2;
    std::vector<GridPos> cells;
    if (planning) cells = grid.CubePositions();
    // Cube centres in world space, and the grid's pitch.
    std::vector<Vec3> centres;
    centres.reserve(cells.size());
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (GridPos c : cells) {
        const auto* cube = grid.FindCube(c);
        GameObject* obj = cube ? cube->obj.Get() : nullptr;
        const Vec3 p = obj ? obj->transform().position() : Vec3(0);
        centres.push_back(p);
        lo = glm::min(lo, Vec2(p));
        hi = glm::max(hi, Vec2(p));
    }
    const platform::Rect built = grid.CubesRect();
    float cell = grid.size.x > 1 ? built.width / static_cast<float>(grid.size.x - 1) : 0.1f;
    if (cell <= 0) cell = 0.1f;
    GameObject* holder = Holder();
    const float scale = holder ? holder->transform().localScale().x : 1.f;
    const float width = tool == Tools::Laser ? 0.14f * scale : 0.6f * scale;
    const float power = std::max(0.1f, Gameplay::Tools::ToolsManager::PowerOf(tool));
    const float dwell = std::max(0.05f, grid.healthCell) / power;
    // Slow enough that every cube under the head wears through on the way.
    float speed = std::min(2.f, (tool == Tools::Laser ? cell * 1.2f : width * 0.6f) / dwell);
    const float z = grid.CubesZPos();

    if (strategy == 2) {
        // One cube at a time: stay on the nearest one until it goes.
        const Vec3 eff = Effector(tool);
        const double now = GameSeconds();
        const auto* current = grid.FindCube(dwellCube);
        if (!current || skipped.count({dwellCube.x, dwellCube.y})) {
            float best = std::numeric_limits<float>::max();
            dwellCube = {-1, -1};
            for (size_t i = 0; i < cells.size(); ++i) {
                if (skipped.count({cells[i].x, cells[i].y})) continue;
                const float dd = glm::length(Vec2(centres[i]) - Vec2(eff));
                if (dd < best) {
                    best = dd;
                    dwellCube = cells[i];
                }
            }
            dwellSince = now;
            if (dwellCube.x < 0) {
                skipped.clear();
                return;
            }
        }
        const auto* cube = grid.FindCube(dwellCube);
        GameObject* obj = cube ? cube->obj.Get() : nullptr;
        if (!obj) return;
        const Vec3 c = obj->transform().position();
        Vec2 goal(c);
        if (tool == Tools::Laser) {
            // The laser burns what it crosses: circle over the cube.
            const float a = static_cast<float>(now * 12.0);
            goal += Vec2(std::cos(a), std::sin(a)) * cell * 0.6f;
        }
        DragToward(goal, tool == Tools::Laser ? std::max(speed, cell * 8) : 1.5f, tool, &grid);
        if (now - dwellSince > dwell * 3 + 1.5) {
            skipped.insert({dwellCube.x, dwellCube.y});
            dwellCube = {-1, -1};
        }
        return;
    }

    if (path.empty()) {
        if (strategy == 0) {
            // A closed ring just inside the border: the middle falls.
            const float inset =
                tool == Tools::Laser ? cell * 1.5f : std::max(cell * 1.5f, width * 0.25f);
            const float x0 = lo.x + inset, x1 = hi.x - inset, y0 = lo.y + inset, y1 = hi.y - inset;
            if (x1 - x0 < width || y1 - y0 < width) {
                strategy = 1;
                return;
            }
            path = {Vec2(x0, y0), Vec2(x1, y0), Vec2(x1, y1), Vec2(x0, y1), Vec2(x0, y0)};
        } else {
            // Serpentine rows over what is left.
            const float pitch = tool == Tools::Laser ? cell : width * 0.6f;
            bool leftToRight = true;
            for (float y = lo.y; y <= hi.y + pitch * 0.5f; y += pitch) {
                float rx0 = std::numeric_limits<float>::max(),
                      rx1 = std::numeric_limits<float>::lowest();
                for (const Vec3& c : centres)
                    if (std::abs(c.y - y) <= pitch * 0.5f + cell * 0.5f) {
                        rx0 = std::min(rx0, c.x);
                        rx1 = std::max(rx1, c.x);
                    }
                if (rx0 > rx1) continue;
                const float ry = std::min(y, hi.y);
                if (leftToRight) {
                    path.emplace_back(rx0, ry);
                    path.emplace_back(rx1, ry);
                } else {
                    path.emplace_back(rx1, ry);
                    path.emplace_back(rx0, ry);
                }
                leftToRight = !leftToRight;
            }
        }
        pathAt = 0;
    }
    if (pathAt >= path.size()) {
        path.clear();
        if (strategy == 0) strategy = 1;
        return;
    }
    (void)z;
    // The way to the first point is travel, not work.
    const float v = pathAt == 0 ? 3.f : speed;
    if (DragToward(path[pathAt], v, tool, &grid)) ++pathAt;
    // A point the clamp keeps out of reach counts as reached.
    else if (down && frame() >= downFrame + 2) {
        GameObject* h = Holder();
        if (h) {
            const Vec3 eff = Effector(tool);
            const Vec3 off = eff - h->transform().position();
            const Vec3 want = Reachable(
                Vec3(path[pathAt].x - off.x, path[pathAt].y - off.y, h->transform().position().z),
                tool, &grid);
            if (glm::length(Vec2(want) - Vec2(h->transform().position())) < 0.004f) ++pathAt;
        }
    }
}

}  // namespace app
