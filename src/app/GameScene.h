#pragma once
// Scene assembly in code: the start-up scene's backdrop and the scene "Game".
namespace app {

// Camera, light and the title card shown while the start-up scene loads.
void BuildStartupBackdrop();
// The room the levels play in: camera, lights, floor and walls.
void BuildGameScene();

}  // namespace app
