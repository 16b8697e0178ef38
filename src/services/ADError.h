#pragma once
// The floating notice shown when the tool-upgrade button wants a rewarded
// advertisement and none is ready: it appears at its place, rises 100 units
// and fades out in 1 s. A second call starts it again from the bottom.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class ADError : public platform::Component {
    BREAKIN_COMPONENT(ADError)
public:
    static inline platform::Ref<ADError> Instance;

    // ---- scene-set ----
    platform::Ref<platform::ui::Image> BGImage;
    platform::Ref<platform::ui::Text> MessageText;

    static void Fields(platform::FieldTable<ADError>& t) {
        t.Add("BGImage", &ADError::BGImage).Add("MessageText", &ADError::MessageText);
    }

    void ShowADError();
    // The notice's alpha now (0: hidden).
    float alpha() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void SetAlpha(float a);
};
