#!/usr/bin/env python3
"""Writes the lair models, assets/prefabs/Lair0.json .. Lair3.json.

Each lair level is one model built from the project's shapes: a bare garage,
a furnished den, a penthouse and a vault. Every model has the same working
parts in the same places (the safe on the left, the gold stand in the middle,
the collection shelf on the right, the lair's labels and buttons), so an
upgrade swaps the look and keeps the state. Run it again after changing it:

    python3 scripts/make_lair_prefabs.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "prefabs")

# Room, in the model's own metres: viewer at -z looking along +z.
W, H, BACK = 6.8, 6.6, 6.0
SAFE_AT = (-1.75, 0.0, 4.0)
STAND_AT = (0.05, 0.0, 1.5)
SHELF_AT = (1.95, 0.0, 5.9)
OVERVIEW = ((0.0, 3.7, -5.6), (15, 0, 0))
GOLD_PLACES = 6


def obj(name, pos=(0, 0, 0), comps=None, children=None, rot=None, scale=None, active=None,
        layer=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if layer is not None:
        o["layer"] = layer
    o["position"] = [round(v, 3) for v in pos]
    if rot:
        o["rotation"] = list(rot)
    if scale:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def shape(kind, size, material, extra=None, shadows=True):
    s = {"type": "ShapeMesh", "shape": kind, "size": [round(v, 3) for v in size]}
    if extra:
        s.update(extra)
    r = {"type": "MeshRenderer", "material": material}
    if not shadows:
        r["shadowCastingMode"] = "Off"
    return [s, r]


def box(name, centre, size, material, **kw):
    return obj(name, centre, shape("Slab", size, material), **kw)


def light(name, pos, color, intensity, rng):
    return obj(name, pos, [{"type": "Light", "lightType": "Point", "color": color,
                            "intensity": intensity, "range": rng}])


def room(floor, wall, trim, ceiling_lamp):
    return obj("Room", children=[
        box("Floor", (0, -0.1, BACK / 2 - 1), (W + 1, 0.2, BACK + 4), floor),
        box("Back Wall", (0, H / 2, BACK + 0.15), (W + 1, H + 0.4, 0.3), wall),
        box("Left Wall", (-W / 2 - 0.15, H / 2, BACK / 2 - 1), (0.3, H + 0.4, BACK + 4), wall),
        box("Right Wall", (W / 2 + 0.15, H / 2, BACK / 2 - 1), (0.3, H + 0.4, BACK + 4), wall),
        box("Skirting", (0, 0.08, BACK - 0.02), (W, 0.16, 0.06), trim),
        light("Ceiling Lamp", ceiling_lamp[0], ceiling_lamp[1], ceiling_lamp[2], 12),
    ])


def safe(level):
    """The safe: a steel box with its door swung open and notes inside."""
    body = {0: "Iron", 1: "Red Steel", 2: "Dark Steel", 3: "Vault Steel"}[level]
    w, h, d = [(1.3, 1.5, 1.0), (1.45, 1.7, 1.05), (1.6, 1.9, 1.1), (1.75, 2.1, 1.2)][level]
    t = 0.1
    parts = [
        box("Back", (0, h / 2, d / 2 - t / 2), (w, h, t), body),
        box("Left", (-w / 2 + t / 2, h / 2, 0), (t, h, d), body),
        box("Right", (w / 2 - t / 2, h / 2, 0), (t, h, d), body),
        box("Top", (0, h - t / 2, 0), (w, t, d), body),
        box("Bottom", (0, t / 2, 0), (w, t, d), body),
        box("Shelf", (0, h * 0.5, 0.05), (w - 2 * t, 0.05, d - 0.2), body),
        obj("Door", (-w / 2, 0, -d / 2), rot=(0, -75, 0), children=[
            box("Panel", (w / 2, h / 2, -0.06), (w, h, 0.12), body),
            obj("Wheel", (w / 2, h / 2, -0.16),
                [{"type": "ShapeMesh", "shape": "VaultDoor", "size": [0.22 + 0.04 * level, 0, 0.06],
                  "segments": 32, "spokes": 4, "rim": 0.04, "hub": 0.06, "relief": 0.03},
                 {"type": "MeshRenderer", "material": "Brass" if level >= 2 else "Steel"}]),
        ]),
    ]
    # The notes shown while the safe is full: two rows of stacks, more as the
    # lair grows.
    notes = []
    rows = [(t + 0.02, "Low"), (h * 0.5 + 0.045, "High")]
    per_row = 2 + level
    sw = (w - 2 * t - 0.1) / per_row
    for ri, (y, tag) in enumerate(rows):
        for i in range(per_row):
            x = -w / 2 + t + 0.05 + sw * (i + 0.5)
            layers = 1 + level if ri == 0 else 1 + level // 2
            for k in range(layers):
                notes.append(obj(f"Notes {tag} {i} {k}", (x, y + k * 0.1, 0.05),
                                 shape("CashStack", (min(0.3, sw - 0.04), 0.2, 0.09), "Cash"),
                                 rot=(0, 90, 0)))
    banknotes = obj("Banknotes", children=notes)
    model = obj("Model", children=parts + [banknotes])
    tap = obj("TapArea", (0, h / 2, 0), [{"type": "BoxCollider", "size": [w + 0.2, h + 0.2, d + 0.2]},
                                         {"type": "LairSafe"}], layer="Tap")
    anchor = obj("LabelAnchor", (0, h + 0.45, 0))
    return obj("Safe", SAFE_AT, children=[model, tap, anchor], rot=(0, 18, 0)), len(notes)


def stand(level):
    """The gold stand: a plinth with bar places; bars fill them as gold comes."""
    body_mat = {0: "Plywood", 1: "Dark Wood", 2: "Marble", 3: "Velvet"}[level]
    trim = {0: "Iron", 1: "Brass", 2: "Brass", 3: "Brass"}[level]
    pw, ph, pd = 1.5, 0.8, 0.7
    body = [
        box("Plinth", (0, ph / 2, 0), (pw, ph, pd), body_mat),
        box("Top", (0, ph + 0.03, 0), (pw + 0.1, 0.06, pd + 0.1), trim),
        box("Foot", (0, 0.04, 0), (pw + 0.14, 0.08, pd + 0.14), trim),
    ]
    body.append(box("Step", (0, ph + 0.13, 0.14), (pw - 0.1, 0.14, 0.3), trim))
    if level >= 1:
        body.append(box("Sign", (0, ph * 0.55, -pd / 2 - 0.01), (0.7, 0.18, 0.02), trim))
    bars, effects = [], []
    cols, rows_ = 3, 2
    for i in range(GOLD_PLACES):
        c, r = i % cols, i // cols
        x = (c - 1) * 0.42
        z = (r - 0.5) * 0.28
        y = ph + 0.06 + 0.14 * r  # the back row stands on a step, so both rows show
        bars.append(obj(f"Bar {i}", (x, y, z), shape("GoldBar", (0.36, 0.16, 0.1), "Gold Empty")))
        effects.append(obj(f"Shine {i}", (x, y + 0.25, z),
                           [{"type": "Light", "lightType": "Point", "color": "#ffd27a",
                             "intensity": 0.35, "range": 1.4}], active=False))
    comps = [{"type": "GoldStand",
              "renderers": [f"@./GoldStand/Body/{b['name']}#MeshRenderer" for b in body],
              "transparentMaterial": "Lair Locked",
              "goldRenderers": [f"@./GoldStand/Bars/{b['name']}#MeshRenderer" for b in bars],
              "goldEffects": [f"@./GoldStand/Shine/{e['name']}" for e in effects],
              "goldMaterial": "Gold", "goldMaterialTransparent": "Gold Empty"},
             {"type": "BoxCollider", "center": [0, 0.6, 0], "size": [pw + 0.3, 1.3, pd + 0.3]}]
    return obj("GoldStand", STAND_AT, comps,
               children=[obj("Body", children=body), obj("Bars", children=bars),
                         obj("Shine", children=effects),
                         obj("LabelAnchor", (0, 0.36, -0.4))], layer="Tap")


def props(level):
    """What makes each level richer than the last."""
    p = []
    if level == 0:
        # A bare garage: a workbench, boxes, a tyre and one bare bulb.
        p += [box("Bench Top", (-2.3, 0.9, 1.6), (1.4, 0.08, 0.7), "Plywood"),
              box("Bench Leg L", (-2.9, 0.45, 1.6), (0.08, 0.9, 0.6), "Iron"),
              box("Bench Leg R", (-1.7, 0.45, 1.6), (0.08, 0.9, 0.6), "Iron"),
              box("Box 1", (2.6, 0.3, 1.3), (0.6, 0.6, 0.6), "Cardboard"),
              box("Box 2", (2.65, 0.85, 1.35), (0.5, 0.5, 0.5), "Cardboard", rot=(0, 20, 0)),
              box("Box 3", (2.0, 0.25, 0.8), (0.5, 0.5, 0.5), "Cardboard", rot=(0, -12, 0)),
              obj("Tyre", (0.0, 0.35, 5.6), [{"type": "ShapeMesh", "shape": "VaultDoor",
                                             "size": [0.35, 0, 0.22], "segments": 28,
                                             "rim": 0.08, "hub": 0.07, "relief": 0.03},
                                            {"type": "MeshRenderer", "material": "Cable"}],
                  rot=(0, 0, 0)),
              box("Pipe", (0, H - 0.4, BACK - 0.1), (W, 0.12, 0.12), "Rusty Steel"),
              obj("Notes", (-2.4, 0.94, 1.55), shape("CashStack", (0.5, 0.25, 0.1), "Cash"))]
    if level >= 1:
        rug = {1: "Carpet", 2: "Velvet", 3: "Carpet"}[level]
        p += [box("Rug", (0, 0.01, 2.8), (4.4, 0.02, 2.6), rug),
              box("Sofa Seat", (2.55, 0.3, 1.5), (1.0, 0.4, 1.8), "Velvet"),
              box("Sofa Back", (3.05, 0.75, 1.5), (0.3, 1.0, 1.8), "Velvet"),
              box("Sofa Arm", (2.55, 0.55, 0.5), (1.0, 0.5, 0.2), "Velvet"),
              box("Lamp Pole", (-2.9, 0.9, 2.4), (0.06, 1.8, 0.06), "Brass"),
              box("Lamp Shade", (-2.9, 1.85, 2.4), (0.45, 0.3, 0.45), "Plaster"),
              light("Floor Lamp", (-2.9, 1.6, 2.1), "#ffc880", 1.2, 6)]
        if level == 1:  # the penthouse has a window there instead
            p += [box("Painting", (-0.9, 3.4, BACK - 0.02), (1.6, 1.0, 0.05), "Green Paint"),
                  obj("Painting Frame", (-0.9, 3.4, BACK - 0.05),
                      shape("Frame", (1.8, 1.2, 0.06), "Brass", {"border": 0.1}))]
        for i in range(2 + 2 * level):
            p.append(obj(f"Cash {i}", (-0.9 + 0.35 * (i % 3), 0.02 + 0.1 * (i // 3), 3.9),
                         shape("CashStack", (0.5, 0.25, 0.1), "Cash"), rot=(0, 8 * i, 0)))
    if level == 2:
        # The penthouse's night window (the vault has its door there).
        p += [box("Window", (-0.9, 3.6, BACK - 0.03), (2.6, 1.6, 0.04), "Lock Screen"),
              obj("Window Frame", (-0.9, 3.6, BACK - 0.06),
                  shape("Grille", (2.8, 1.8, 0.06), "Dark Steel",
                        {"bars": [3, 1], "barThickness": 0.05, "border": 0.1}))]
        for i, (x, y) in enumerate([(-1.6, 2.1), (-1.2, 2.4), (-0.8, 2.0), (-0.3, 2.5), (0.2, 2.2),
                                    (0.5, 2.6), (-1.4, 2.9), (-0.1, 3.0)]):
            p.append(obj(f"City Light {i}", (x - 0.3, y + 1.0, BACK - 0.05),
                         shape("Slab", (0.08, 0.06, 0.01), "Sector Blink", shadows=False)))
    if level >= 2:
        # Statues and gold.
        p += [obj("Statue L", (-3.0, 0.0, 4.8), shape("Statue", (0, 1.4, 0), "Marble")),
              obj("Statue Gold", (-0.35, 0.0, 5.4), shape("Statue", (0, 1.0, 0), "Gold")),
              light("Chandelier", (0.0, H - 0.5, 3.0), "#fff0d0", 1.3, 10)]
        for i in range(6):
            p.append(obj(f"Gold Pile {i}", (0.6 + 0.38 * (i % 3), 0.0 + 0.12 * (i // 3), 4.7),
                         shape("GoldBar", (0.36, 0.16, 0.11), "Gold"), rot=(0, 90 * (i // 3), 0)))
    if level >= 3:
        # The vault: a round door on the back wall, gems, mountains of cash.
        p += [obj("Vault Door", (-0.9, 3.7, BACK - 0.2),
                  [{"type": "ShapeMesh", "shape": "VaultDoor", "size": [1.25, 0, 0.3],
                    "segments": 48, "spokes": 6, "rim": 0.14, "hub": 0.3, "relief": 0.08},
                   {"type": "MeshRenderer", "material": "Vault Steel"}]),
              obj("Vault Door Ring", (-0.9, 3.7, BACK - 0.12),
                  [{"type": "ShapeMesh", "shape": "VaultDoor", "size": [1.5, 0, 0.08],
                    "segments": 48, "spokes": 0, "rim": 0.18, "hub": 0.0, "relief": 0.0},
                   {"type": "MeshRenderer", "material": "Brass"}]),
              light("Vault Glow", (-0.9, 3.7, BACK - 1.2), "#9fd0ff", 0.9, 6),
              # Riveted steel: pillars either side of the door, a brass band
              # at hand height and a dark plinth, so the walls read as armour
              # without the high quality's surface detail.
              box("Pillar L", (-3.05, H / 2, BACK - 0.2), (0.45, H, 0.3), "Steel"),
              box("Pillar M", (0.75, H / 2, BACK - 0.2), (0.35, H, 0.3), "Steel"),
              box("Wall Band", (0, 1.25, BACK - 0.03), (W, 0.1, 0.05), "Brass"),
              box("Plinth", (0, 0.25, BACK - 0.05), (W, 0.5, 0.1), "Dark Steel"),
              box("Floor Border", (0, 0.005, 3.0), (W, 0.01, 0.25), "Brass"),
              light("Gold Light", (0.9, 1.2, 4.0), "#ffcf6a", 1.1, 3.5)]
        for i in range(6):
            y = 0.7 + 0.55 * i
            p.append(obj(f"Rivet L {i}", (-3.05, y, BACK - 0.37),
                         shape("Slab", (0.08, 0.08, 0.04), "Brass", shadows=False)))
            p.append(obj(f"Rivet M {i}", (0.75, y, BACK - 0.37),
                         shape("Slab", (0.08, 0.08, 0.04), "Brass", shadows=False)))
        for i in range(9):
            p.append(obj(f"Cash Mountain {i}", (-3.0 + 0.3 * (i % 3), 0.05 + 0.1 * (i // 3), 3.0 + 0.05 * i),
                         shape("CashStack", (0.5, 0.25, 0.1), "Cash"), rot=(0, 90 + 10 * i, 0)))
        for i, m in enumerate(["Gem", "Ruby", "Gem", "Ruby"]):
            p.append(obj(f"Gem {i}", (1.3 + 0.25 * i, 0.0, 1.6), shape("Gem", (0.12, 0.16, 0), m)))
    return obj("Props", children=p)


def canvas():
    """The lair's own labels and buttons, drawn over its picture."""
    def rt(pos, size, anchor=(0.5, 0.5)):
        return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
                "anchoredPosition": list(pos), "sizeDelta": list(size)}

    def label(name, pos, size, text, font_size, color="#ffffffff", active=None):
        return obj(name, comps=[rt(pos, size),
                                {"type": "Text", "text": text, "font": "Comfortaa-Bold",
                                 "fontSize": font_size, "alignment": "MiddleCenter",
                                 "color": color, "raycastTarget": False,
                                 "horizontalOverflow": "Overflow",
                                 "outlineColor": "#10162bff", "outlineWidth": 2}],
                   active=active)

    def button(name, pos, size, sprite, text, target):
        return obj(name, comps=[rt(pos, size),
                                {"type": "Image", "sprite": sprite, "raycastTarget": True,
                                 "imageType": "Sliced", "border": [22, 22, 22, 22]},
                                {"type": "Button", "pressedScale": 0.93,
                                 "onClick": [{"target": target[0], "method": target[1]}]}],
                   children=[obj("Ad", comps=[rt((-size[0] / 2 + 26, 0), (34, 34)),
                                              {"type": "Image", "sprite": "ui/video",
                                               "raycastTarget": False}]),
                             obj("Label", comps=[{"type": "RectTransform", "anchorMin": [0, 0],
                                                  "anchorMax": [1, 1], "anchoredPosition": [14, 2],
                                                  "sizeDelta": [-28, 0]},
                                                 {"type": "Text", "text": text,
                                                  "font": "Comfortaa-Bold", "fontSize": 26,
                                                  "alignment": "MiddleCenter",
                                                  "color": "#ffffffff", "raycastTarget": False,
                                                  "horizontalOverflow": "Overflow",
                                                  "outlineColor": "#10162bff", "outlineWidth": 2}])],
                   active=False)

    lm = "@.#LairManager"

    def group(name, children):
        return obj(name, comps=[rt((0, 0), (0, 0))], children=children)

    return obj("LairCanvas", comps=[{"type": "RectTransform"},
                                    {"type": "Canvas", "sortingOrder": 3}], active=False,
               children=[
                   group("SafeLabels", [
                       label("SafeTime", (0, 0), (220, 44), "0:05:00", 32, "#ffe066ff"),
                       label("SafeLocked", (0, 0), (240, 60), "", 22),
                       button("ButtonGetSafeMoney", (0, 0), (200, 64), "ui/button_green", "Get 0",
                              (lm, "SafeClick")),
                   ]),
                   group("StandLabels", [
                       label("StandLocked", (0, 0), (260, 60), "", 22),
                       button("StandButton", (0, 0), (250, 64), "ui/button_green", "3 boosters",
                              (lm, "OnGetGoldStand")),
                   ]),
               ])


def lair(level):
    safe_obj, _ = safe(level)
    looks = [
        ("Concrete", "Brick", "Iron", ((0.0, 4.2, 2.0), "#ffd9a0", 1.3)),
        ("Room Floor", "Plaster", "Dark Wood", ((0.0, 4.2, 2.0), "#ffe2b8", 1.5)),
        ("Marble", "Dark Wood", "Brass", ((0.0, 4.2, 1.8), "#fff0dc", 1.5)),
        ("Steel", "Dark Steel", "Brass", ((0.0, 4.2, 1.8), "#fff1da", 1.4)),
    ][level]
    children = [
        room(*looks),
        props(level),
        safe_obj,
        stand(level),
        obj("Stations", children=[obj("Overview", OVERVIEW[0], rot=OVERVIEW[1])]),
        canvas(),
    ]
    if os.path.exists(os.path.join(ROOT, "CollectionShelf.json")):
        children.insert(4, {"prefab": "prefabs/CollectionShelf.json", "name": "Shelf",
                            "overrides": {"position": list(SHELF_AT),
                                          "#CollectionManager": {
                                              "cameraOverview": "@./Stations/Overview"}}})
    else:
        print("note: prefabs/CollectionShelf.json is missing; the models have no shelf")
    notes_paths = []
    safe_model = next(c for c in safe_obj["children"] if c["name"] == "Model")
    for group in safe_model["children"]:
        if group["name"] == "Banknotes":
            notes_paths = [f"@./Safe/Model/Banknotes/{n['name']}" for n in group["children"]]
    manager = {"type": "LairManager",
               "safeTime": "@./LairCanvas/SafeLabels/SafeTime#Text",
               "buttonSafeGetMoney": "@./LairCanvas/SafeLabels/ButtonGetSafeMoney",
               "textLockedSafe": "@./LairCanvas/SafeLabels/SafeLocked#Text",
               "textButtonReward": "@./LairCanvas/SafeLabels/ButtonGetSafeMoney/Label#Text",
               "safeLabels": "@./LairCanvas/SafeLabels",
               "safeLabelAnchor": "@./Safe/LabelAnchor",
               "standLabels": "@./LairCanvas/StandLabels",
               "standLabelAnchor": "@./GoldStand/LabelAnchor",
               "safeModel": "@./Safe/Model",
               "safeTransparentMaterial": "Lair Locked",
               "banknotes": notes_paths,
               "goldStand": "@./GoldStand#GoldStand",
               "textLockedGoldStand": "@./LairCanvas/StandLabels/StandLocked#Text",
               "buttonGoldStand": "@./LairCanvas/StandLabels/StandButton",
               "rewardGoldStandTemplateName": "StandReward",
               "lairCanvas": "@./LairCanvas"}
    return {"name": f"Lair{level}", "components": [manager], "children": children}


def main():
    for level in range(4):
        path = os.path.join(ROOT, f"Lair{level}.json")
        with open(path, "w") as f:
            json.dump(lair(level), f, indent=1)
            f.write("\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
