#pragma once
// Delayed calls on real time: unaffected by the time scale and by pauses.
// The scheduler is a component on the scene object "_TavrelInvoker", made on
// first use; it does not survive scene loads, so a scene change drops every
// call still waiting. A call scheduled from inside a call runs no earlier than
// the next frame.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Common {

class Invoker : public platform::Component {
    BREAKIN_COMPONENT(Invoker)
public:
    using Invokable = std::function<void()>;

    struct InvokableItem {
        Invokable func;
        float executeAtTime = 0;  // real seconds since start-up
    };

    static Invoker* Instance();
    // Runs func once `delaySeconds` of real time have passed.
    static void InvokeDelayed(Invokable func, float delaySeconds);
    // Real seconds between the last two frames.
    float RealDeltaTime() const { return fRealDeltaTime; }

    void Update() override;

private:
    static inline platform::Ref<Invoker> _instance;

    float fRealDeltaTime = 0;
    float fRealTimeLastFrame = 0;
    std::vector<InvokableItem> invokeList;
    std::vector<InvokableItem> invokeListPendingAddition;
};

}  // namespace Common
