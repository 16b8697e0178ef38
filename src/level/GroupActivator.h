#pragma once
// A set of objects released all at once: on release the items move onto
// their tool layer and the disable objects switch off; nothing drops and the
// camera stays. Connectors drive it as they drive an ActivatedObject, and a
// chained activator can release it through Done.
#include "level/ActivatedObject.h"

namespace Gameplay::Game {

class GroupActivator : public ActivatedObject {
    BREAKIN_COMPONENT(GroupActivator)
public:
    static void Fields(platform::FieldTable<GroupActivator>& t) { BaseFields(t); }

    bool IsDone() override;
    void Done() override;
    void ForceDone() override;

protected:
    void Activate() override;
};

}  // namespace Gameplay::Game
