#pragma once
// Connects the collection to the screens and the level flow: the end
// screen's and shop's questions, opening the collection, the back steps
// inside it, the camera's calls to the screen manager and the collection
// pieces that loot grants.
namespace app {

void ConnectCollectionScreens();

}  // namespace app
