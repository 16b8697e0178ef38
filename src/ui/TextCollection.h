#pragma once
// The text of a collection piece found: it grows from half size in
// `timeScale` s and hides 2 s after it came.
#include "platform/core/Component.h"
#include "platform/sequence/Sequence.h"

namespace Gameplay::GUI {

class TextCollection : public platform::Component {
    BREAKIN_COMPONENT(TextCollection)
public:
    float timeScale = 0.5f;

    static void Fields(platform::FieldTable<TextCollection>& t) {
        t.Add("timeScale", &TextCollection::timeScale);
    }

    void OnEnable() override;

private:
    platform::Sequence Run();
};

}  // namespace Gameplay::GUI
