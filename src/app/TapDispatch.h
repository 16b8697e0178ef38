#pragma once
namespace platform {
class Engine;
}

namespace app {
// When the pointer goes down outside the interface, the object under it in
// the main camera's view gets its tapped callback.
void InstallTapDispatch(platform::Engine& engine);
}  // namespace app
