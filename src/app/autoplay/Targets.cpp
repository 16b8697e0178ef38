// Targets other than grids: bolts and parts to grind over, hammer targets
// and wires to tap.
#include "app/autoplay/BotState.h"

namespace app {

void AutoplayBot::State::WorkTargets(const std::vector<GameObject*>& targets, Tools tool) {
    const double now = GameSeconds();
    if (tool == Tools::Grinder || tool == Tools::Laser) {
        // Grind over each one in turn, nearest first, until it goes.
        const Vec3 eff = Effector(tool);
        GameObject* target = nullptr;
        if (tapTarget && std::find(targets.begin(), targets.end(), tapTarget) != targets.end() &&
            now - dwellSince < 8)
            target = const_cast<GameObject*>(tapTarget);
        if (!target) {
            float best = std::numeric_limits<float>::max();
            const size_t skip = static_cast<size_t>(tapIndex) % targets.size();
            for (size_t i = 0; i < targets.size(); ++i) {
                // A stalled target is passed over once in turn.
                if (targets[i] == tapTarget && targets.size() > 1) continue;
                const float d = glm::length(Vec2(CentreOf(*targets[i])) - Vec2(eff)) +
                                (strategy == 2 && i == skip ? 100.f : 0.f);
                if (d < best) {
                    best = d;
                    target = targets[i];
                }
            }
            tapTarget = target;
            dwellSince = now;
        }
        if (!target) return;
        Vec2 goal(CentreOf(*target));
        if (strategy >= 1) {
            // Small circles cover a target whose centre is not where it is hit.
            const float a = static_cast<float>(now * 6.0);
            goal += Vec2(std::cos(a), std::sin(a)) * 0.08f;
        }
        DragToward(goal, 2.f, tool, nullptr);
        return;
    }
    Release();
    if (tool == Tools::Cutters) {
        // One cut cycle at a time.
        auto* control = Control();
        if (auto* head = control ? control->cuttersTool.Get() : nullptr; head && head->IsMove())
            return;
        if (control && platform::Tween::IsTweening(control->cutterMove)) return;
    }
    const double gap = tool == Tools::Hammer ? 0.5 : 0.3;
    if (Busy() || now - lastTap < gap) return;
    // Hammer and cutters: tap each target, a few times before moving on.
    GameObject* target = nullptr;
    if (tapTarget && tapsOnTarget < 4 &&
        std::find(targets.begin(), targets.end(), tapTarget) != targets.end())
        target = const_cast<GameObject*>(tapTarget);
    if (!target) {
        target = targets[static_cast<size_t>(tapIndex++) % targets.size()];
        tapsOnTarget = 0;
    }
    tapTarget = target;
    // A strike that did nothing is tried again higher or lower on the
    // target: where the head meets it depends on how far back it stands.
    Vec3 aim = CentreOf(*target);
    if (tool == Tools::Hammer && strategy > 0) {
        static constexpr float kRows[] = {0.f, 0.35f, -0.35f, 0.7f, -0.7f};
        float half = 0.2f;
        if (auto* c = target->GetComponentInChildren<platform::Collider>())
            half = c->bounds().extents.y;
        aim.y += kRows[(tapsOnTarget + tapIndex) % 5] * half;
    }
    Vec2 p;
    if (!TapPoint(aim, tool == Tools::Cutters, p)) {
        {
            const Vec3 c = CentreOf(*target);
            Note(fmt::format("no tap target over {} at ({:.2f}, {:.2f}, {:.2f})", target->name(),
                             c.x, c.y, c.z));
        }
        tapsOnTarget = 99;
        lastTap = now;
        return;
    }
    if (std::getenv("BREAKIN_BOT_DEBUG")) {
        const Vec3 c = CentreOf(*target);
        const Vec3 h = Holder() ? Holder()->transform().position() : Vec3(0);
        platform::Log::Info(fmt::format(
            "bot: tap {} at ({:.2f}, {:.2f}, {:.2f}) holder ({:.2f}, {:.2f}, {:.2f}) t {:.2f}",
            target->name(), c.x, c.y, c.z, h.x, h.y, h.z, GameSeconds()));
    }
    Tap(p);
    ++tapsOnTarget;
    lastTap = now;
}

}  // namespace app
