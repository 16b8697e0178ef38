/*
 * Reads and writes a component's fields by name as JSON, using the type's field table. Set looks
 * the field up, turns away types it cannot handle, saves the old value, loads the new one and then
 * calls Changed. Fields hands out raw storage addresses instead, which are good only while the
 * component lives.
 */
#include "platform/devtools/FieldEditor.h"

#include "platform/physics/Collider.h"

namespace platform::devtools {

namespace {

// Event hooks hold their targets as references too.
bool HoldsRef(const TypeDesc& t) {
    // Looks through list elements and record fields, so a reference nested at any depth counts.
    if (t.kind == FieldKind::Ref || t.kind == FieldKind::Callback) return true;
    if (t.kind == FieldKind::List) return t.element && HoldsRef(*t.element);
    if (t.kind == FieldKind::Record)
        for (const FieldDesc& f : t.fields())
            if (HoldsRef(*f.type)) return true;
    return false;
}

}  // namespace

std::vector<FieldRef> FieldEditor::Fields(Component& c) {
    std::vector<FieldRef> out;
    // A type without a field table gives an empty list, not an error.
    if (!c.Type().fields) return out;
    for (const FieldDesc& f : *c.Type().fields)
        out.push_back({&f, f.address(&c)});
    return out;
}

nlohmann::json FieldEditor::Get(Component& c, const std::string& field) {
    if (!c.Type().fields) return nullptr;
    const FieldDesc* f = FindField(*c.Type().fields, field);
    // Also null for a field whose type cannot be written as JSON.
    if (!f || !f->type->toJson) return nullptr;
    nlohmann::json j;
    f->type->toJson(*f->type, f->address(&c), j);
    return j;
}

bool FieldEditor::Set(Component& c, const std::string& field, const nlohmann::json& value,
                      std::string& error) {
    const FieldDesc* f = c.Type().fields ? FindField(*c.Type().fields, field) : nullptr;
    if (!f) {
        error = c.Type().name + " has no field \"" + field + "\"";
        return false;
    }
    // Refused before anything is written, so the field keeps its value.
    if (HoldsRef(*f->type) || !f->type->fromJson || !f->type->copy) {
        error = "field \"" + field + "\" of " + c.Type().name + " cannot be set here";
        return false;
    }
    // A value that fails part way is undone from the value before it.
    void* address = f->address(&c);
    nlohmann::json before;
    f->type->toJson(*f->type, address, before);
    LoadContext ctx;
    // Loading needs a resolver, but there is no scene file here to resolve paths against, so each
    // lookup fails with a message.
    ctx.resolve = [](const std::string&, std::string& e) -> Object* {
        e = "references cannot be set here";
        return nullptr;
    };
    std::string why;
    if (!f->type->fromJson(*f->type, address, value, ctx, why)) {
        std::string ignored;
        // Loading the saved JSON over the partly written value restores it; its own message is
        // dropped so the caller sees the first failure.
        f->type->fromJson(*f->type, address, before, ctx, ignored);
        error = "field \"" + field + "\" of " + c.Type().name + ": " + why;
        return false;
    }
    Changed(c);
    return true;
}

void FieldEditor::Changed(Component& c) {
    // A collider's solid is built from its fields when it enters the world.
    if (auto* collider = dynamic_cast<Collider*>(&c); collider && collider->enabled()) {
        // Switching off and on makes the collider enter the world again with the new values. A
        // disabled one is skipped, as this would leave it enabled.
        collider->SetEnabled(false);
        collider->SetEnabled(true);
    }
}

}  // namespace platform::devtools
