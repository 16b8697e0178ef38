#pragma once
// Connects the collection to the screens and the level flow: the end
// screen's and shop's questions, opening the collection, the back steps
// inside it, the camera's calls to the screen manager and the collection
// pieces that loot grants.
#include <string>

namespace app {

void ConnectCollectionScreens();

// For --shots, the collection at its shelf once the camera has settled:
// "collection-closeup" while a piece is close to the camera,
// "collection-new" while a new piece's mark is in view, else
// "collection-shelf"; empty elsewhere.
std::string CollectionScreenName();

}  // namespace app
