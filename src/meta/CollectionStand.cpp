/*
 * Sends a tap to the camera of the live lair's collection, falling back to the shared camera
 * instance when a link in that chain is empty.
 */
#include "meta/CollectionStand.h"

#include "meta/CameraCollection.h"
#include "meta/CollectionManager.h"
#include "meta/Lair.h"

BREAKIN_REGISTER_COMPONENT(CollectionStand)

void CollectionStand::OnTapped() {
    Lair* lair = Lair::instance.Get();
    ::CollectionManager* manager = lair ? lair->CollectionManager.Get() : nullptr;
    ::CameraCollection* camera = manager ? manager->CameraCollection.Get() : nullptr;
    if (!camera) camera = CameraCollection::instance.Get();
    if (camera) camera->ToCollectionPosition();
}
