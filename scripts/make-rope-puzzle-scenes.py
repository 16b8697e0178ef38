#!/usr/bin/env python3
"""Writes assets/minigames/ropes.json and puzzle.json, the ropes and puzzle-box
bonus levels, from the measures below (the scenes are easier to reason about
as geometry than as hand-written JSON). Run from the repository root."""
import json
import math
import sys


def obj(name, pos=None, comps=None, children=None, rot=None, scale=None, active=True, layer=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = rot
    if scale is not None:
        o["scale"] = scale
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def slab(name, pos, size, material, rot=None, extra=None, layer=None, children=None):
    comps = [{"type": "ShapeMesh", "size": size}, {"type": "MeshRenderer", "material": material}]
    return obj(name, pos, comps + (extra or []), children, rot=rot, layer=layer)


def solid(o, size=None):
    """Gives a slab its box collider, of the slab's own size."""
    if size is None:
        size = next(c["size"] for c in o["components"] if c["type"] == "ShapeMesh")
    o["components"].append({"type": "BoxCollider", "size": size})
    return o


def mesh(name, pos, kind, scale, material, extra=None, rot=None):
    comps = [{"type": "MeshFilter", "mesh": kind}, {"type": "MeshRenderer", "material": material}]
    return obj(name, pos, comps + (extra or []), rot=rot, scale=scale)


def light(name, pos, intensity, rng, color):
    return obj(name, pos, [{"type": "Light", "lightType": "Point", "intensity": intensity,
                            "range": rng, "color": color}])


def rect(amin, amax, pos, size):
    return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax,
            "anchoredPosition": pos, "sizeDelta": size}


def text(t, size, color="#ffe17aff", outline=True):
    c = {"type": "Text", "text": t, "font": "Comfortaa-Bold", "fontSize": size,
         "alignment": "MiddleCenter", "color": color, "raycastTarget": False,
         "horizontalOverflow": "Overflow"}
    if outline:
        c.update({"outlineColor": "#10162bff", "outlineWidth": 3, "shadowColor": "#0a0e1c99",
                  "shadowOffset": [0, -3]})
    return c


def reward(name, path, amount, coin_scale):
    """A cash reward: a gold coin with its amount, a halo disc behind it and
    the icon for the complete screen. The coin and halo are meshes: they are
    drawn in the world, lit like the rest of the scene."""
    return obj(name, active=False, comps=[{
        "type": "MinigameReward",
        "MyReward": {"rewardType": "Cash", "quantity": amount},
        "MyBG": f"{path}/Halo", "MyImage": f"{path}/Icon", "MySprite": f"{path}/Coin",
        "transparencyChangeTime": 0.8}], children=[
        mesh("Halo", [0, 0, 0.06], "Cylinder", [0.8 * coin_scale / 0.42, 0.01, 0.8 * coin_scale / 0.42],
             "Sector Blink", rot=[90, 0, 0]),
        obj("Coin", None, None, scale=[coin_scale / 0.42] * 3, children=[
            mesh("Face", [0, 0, 0], "Cylinder", [0.36, 0.04, 0.36], "Gold", rot=[90, 0, 0]),
            mesh("Rim", [0, 0, -0.005], "Cylinder", [0.28, 0.045, 0.28], "Brass", rot=[90, 0, 0])]),
        obj("Amount", [0, -0.3, -0.05], [{"type": "TextMesh", "text": f"+{amount}", "fontSize": 48,
                                           "characterSize": 0.012, "color": "#ffe17aff",
                                           "anchor": "MiddleCenter"}]),
        obj("Icon", None, [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [150, 170]),
                           {"type": "Image", "sprite": "ui/white", "raycastTarget": False,
                            "color": "#ffffff00"}], active=False, children=[
            obj("Coin", None, [rect([0.5, 0.5], [0.5, 0.5], [0, 18], [118, 118]),
                               {"type": "Image", "sprite": "ui/coin", "raycastTarget": False}]),
            obj("Amount", None, [rect([0.5, 0.5], [0.5, 0.5], [0, -62], [150, 40]),
                                 text(f"+{amount}", 30)])]),
    ])


def canvas(name, children):
    return obj(name, None, [{"type": "RectTransform"},
                            {"type": "Canvas", "sortingOrder": 50, "scaleMode": "ScaleWithScreenSize",
                             "referenceResolution": [540, 960], "matchWidthOrHeight": 0.5}],
               children)


def restart_dialog(title, line, on_click):
    return obj("RestartDialog", None, [rect([0, 0], [1, 1], [0, 0], [0, 0]),
                                       {"type": "Image", "sprite": "ui/white", "raycastTarget": True,
                                        "color": "#070b16b0"}], active=False, children=[
        obj("Panel", None, [rect([0.5, 0.5], [0.5, 0.5], [0, 0], [460, 340]),
                            {"type": "Image", "sprite": "ui/panel_lose", "raycastTarget": True,
                             "imageType": "Sliced", "border": [30, 30, 30, 30]}], children=[
            obj("Title", None, [rect([0.5, 1], [0.5, 1], [0, -62], [420, 50]),
                                text(title, 38, "#ff6b5eff")]),
            obj("Line", None, [rect([0.5, 1], [0.5, 1], [0, -124], [400, 40]),
                               text(line, 22, "#dfe6ffff", outline=False)]),
            obj("Restart", None, [rect([0.5, 0], [0.5, 0], [0, 82], [300, 96]),
                                  {"type": "Image", "sprite": "ui/button_orange", "raycastTarget": True,
                                   "imageType": "Sliced", "border": [40, 40, 40, 40]},
                                  {"type": "Button", "pressedScale": 0.93, "onClick": on_click}],
                children=[obj("Label", None, [rect([0.5, 0.5], [0.5, 0.5], [0, 4], [260, 50]),
                                              text("TRY AGAIN", 32, "#ffffffff")])]),
        ]),
    ])


def hint(t):
    # Under the bonus screen's title, clear of it.
    return obj("Hint", None, [rect([0.5, 0.5], [0.5, 0.5], [0, 250], [500, 60]), text(t, 34)])


# ---- ropes ------------------------------------------------------------------------------

# The prize hangs on two ropes from pegs up left and up right. Cut the right
# rope first and it swings under the left peg, straight above the crate:
# then the left cut drops it in. Cut the left one first and it swings right,
# through the laser fence.
PEG_L, PEG_R = (-0.8, 1.45), (0.8, 1.45)
PRIZE = (0.0, 0.35)
GOAL = (-0.85, -1.55)
ALARM_X = 0.98
ROPES = "@Ropes/Game/Setup"


def rope_setup(name, path, active):
    hook_l, hook_r = (-0.17, 0.2), (0.17, 0.2)  # the chest's two rings, local
    chest = obj("Prize", PRIZE + (0,), [
        {"type": "Rigidbody", "mass": 1, "drag": 0.35, "angularDrag": 2,
         "constraints": 8 | 16 | 32},  # stays in the picture
        {"type": "BoxCollider", "size": [0.5, 0.44, 0.4], "center": [0, 0, 0]},
        {"type": "HingeJoint", "anchor": list(hook_l) + [0]},
        {"type": "HingeJoint", "anchor": list(hook_r) + [0]},
    ], children=[
        slab("Body", [0, -0.05, 0], [0.5, 0.34, 0.4], "Wood"),
        slab("Lid", [0, 0.16, 0], [0.54, 0.12, 0.44], "Dark Wood"),
        slab("BandL", [-0.15, 0.02, -0.005], [0.06, 0.48, 0.42], "Brass"),
        slab("BandR", [0.15, 0.02, -0.005], [0.06, 0.48, 0.42], "Brass"),
        slab("Lock", [0, 0.06, -0.225], [0.12, 0.14, 0.03], "Gold"),
        mesh("RingL", [hook_l[0], hook_l[1] + 0.02, 0], "Cylinder", [0.07, 0.03, 0.07], "Brass"),
        mesh("RingR", [hook_r[0], hook_r[1] + 0.02, 0], "Cylinder", [0.07, 0.03, 0.07], "Brass"),
    ])
    pegs = []
    for side, (px, py), joint in (("L", PEG_L, 0), ("R", PEG_R, 1)):
        pegs.append(obj("Rope" + side, (px, py, 0), [
            {"type": "Gameplay::Minigames::Rope", "segmentCount": 7, "segmentMass": 0.08,
             "connect": f"{path}/Prize#HingeJoint[{joint}]", "material": "Plywood"},
            {"type": "SphereCollider", "radius": 0.05},
        ], children=[mesh("Peg", [0, 0, 0], "Sphere", [0.14, 0.14, 0.14], "Brass")]))
    zone = lambda n, pos, size, kind, kids=None: obj(n, pos, [
        {"type": "BoxCollider", "size": size, "isTrigger": True},
        {"type": "RopesZone", "kind": kind, "ropes": f"{path}#Ropes"}], kids)
    crate_w = 1.0
    goal = zone("Goal", (GOAL[0], GOAL[1] + 0.15, 0), [crate_w - 0.15, 0.3, 0.5], "Goal")
    crate = obj("Crate", (GOAL[0], GOAL[1], 0), None, [
        slab("Bottom", [0, -0.2, 0], [crate_w, 0.08, 0.6], "Wood"),
        slab("Left", [-crate_w / 2, 0.05, 0], [0.08, 0.55, 0.6], "Dark Wood"),
        slab("Right", [crate_w / 2, 0.05, 0], [0.08, 0.55, 0.6], "Dark Wood"),
        slab("Front", [0, -0.05, -0.3], [crate_w, 0.26, 0.04], "Wood",
             extra=[]),
        light("Glow", [0, 0.6, -0.6], 0.9, 3, "#7dff9a"),
    ])
    fence = obj("LaserFence", (ALARM_X, 0.15, 0), None, [
        slab("Top", [0, 0.75, 0], [0.16, 0.12, 0.16], "Dark Steel"),
        slab("Base", [0, -0.75, 0], [0.16, 0.12, 0.16], "Dark Steel"),
        slab("Beam", [0, 0, 0], [0.035, 1.38, 0.035], "Laser Beam"),
        slab("BeamGlow", [0, 0, 0.02], [0.12, 1.38, 0.01], "Laser Glow"),
        light("Red", [-0.2, 0, -0.5], 0.8, 2.5, "#ff3020"),
    ])
    alarm = zone("Alarm", (ALARM_X, 0.15, 0), [0.14, 1.4, 0.5], "Alarm")
    fall = zone("Floor", (0, -2.6, 0), [8, 0.4, 2], "Fall")
    tap = obj("TapPlane", (0, 0, 0.4), [{"type": "BoxCollider", "size": [8, 8, 0.1]}], layer="Tap")
    cutters = obj("Cutters", (1.05, -1.25, 0.35), [
        {"type": "CuttersController", "enabled": False, "cuttersTool": f"{path}/Cutters/Head#CuttersTool"},
    ], children=[obj("Head", [0, 0, -1], [
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "BoxCollider", "size": [0.34, 0.34, 0.3], "isTrigger": True},
        {"type": "CuttersTool", "offset": [0, 0, -0.35]},
    ], children=[
        slab("BladeL", [-0.05, 0.07, 0], [0.06, 0.26, 0.05], "Steel", rot=[0, 0, 18]),
        slab("BladeR", [0.05, 0.07, 0], [0.06, 0.26, 0.05], "Steel", rot=[0, 0, -18]),
        mesh("Bolt", [0, -0.04, -0.03], "Cylinder", [0.07, 0.02, 0.07], "Dark Steel", rot=[90, 0, 0]),
        slab("GripL", [-0.1, -0.28, 0], [0.07, 0.34, 0.07], "Red Steel", rot=[0, 0, -12]),
        slab("GripR", [0.1, -0.28, 0], [0.07, 0.34, 0.07], "Red Steel", rot=[0, 0, 12]),
    ])])
    return obj(name, (0, 0, 0), [{"type": "Ropes", "prize": f"{path}/Prize",
                                  "cutters": f"{path}/Cutters#CuttersController"}],
               [chest] + pegs + [crate, goal, fence, alarm, fall, tap, cutters], active=active)


def ropes():
    top = "@Ropes"
    game = f"{top}/Game"
    return obj("Ropes", (-200, 0, 0), [
        {"type": "BonusLevel", "MyCameraTransform": f"{top}/CameraMark", "MyMinigame": game}],
        active=False, children=[
            obj("CameraMark", (0, -0.05, -6.6), rot=[0, 0, 0]),
            light("Key", [-1.8, 2.6, -3], 1.5, 14, "#ffe2b8"),
            light("Fill", [2.4, 0.5, -3], 0.8, 12, "#b8d4ff"),
            slab("BackWall", [0, 0, 1.3], [10, 10, 0.2], "Velvet"),
            slab("Beam", [0, 1.62, 0.2], [2.6, 0.18, 0.3], "Dark Wood"),
            slab("Ground", [0, -2.05, -0.3], [10, 0.2, 3], "Room Floor"),
            obj("Templates", None, None, [
                reward("Reward", f"{top}/Templates/Reward", 400, 0.42),
                rope_setup("SetupTemplate", f"{top}/Templates/SetupTemplate", False),
            ], active=False),
            obj("Game", None, [{"type": "RopesMinigame", "reward": f"{top}/Templates/Reward",
                                "bonusLevel": f"{top}#BonusLevel", "minigame": f"{game}/Setup",
                                "minigameTemplate": f"{top}/Templates/SetupTemplate",
                                "restartDialog": f"{game}/RopesCanvas/RestartDialog"}],
                [rope_setup("Setup", f"{game}/Setup", True),
                 canvas("RopesCanvas", [
                     hint("CUT THE ROPES!"),
                     restart_dialog("ALARM!", "The chest touched the laser",
                                    [{"target": f"{game}#RopesMinigame", "method": "Restart"}])])],
                active=False),
        ])


# ---- puzzle -------------------------------------------------------------------------------

# Inside the box the ball rests on the upper bar. Below it the middle bar is
# a ramp down to the left, to the catcher; straight under the ball lies the
# alarm plate. Slide the upper bar first and the ball rolls down the ramp
# into the catcher; slide the middle one first and it drops on the alarm.
BOX_W, BOX_H, DEPTH = 2.5, 3.7, 0.6
BALL = (0.12, 1.42)
UPPER = (0.1, 1.08)
MIDDLE = (0.15, 0.05)
RAMP = 16  # degrees about z: lower on the left


def puzzle():
    top = "@Puzzle"
    game = f"{top}/Game"
    walls = [
        slab("Back", [0, 0, DEPTH / 2 + 0.05], [BOX_W + 0.3, BOX_H + 0.3, 0.1], "Green Paint"),
        slab("Left", [-BOX_W / 2, 0, 0], [0.15, BOX_H + 0.3, DEPTH + 0.2], "Dark Wood"),
        slab("Right", [BOX_W / 2, 0, 0], [0.15, BOX_H + 0.3, DEPTH + 0.2], "Dark Wood"),
        slab("Top", [0, BOX_H / 2, 0], [BOX_W + 0.15, 0.15, DEPTH + 0.2], "Dark Wood"),
        slab("Bottom", [0, -BOX_H / 2, 0], [BOX_W + 0.15, 0.15, DEPTH + 0.2], "Dark Wood"),
        slab("Glass", [0, 0, -DEPTH / 2 - 0.04], [BOX_W, BOX_H, 0.02], "Glass"),
        # Slots in the right wall where the bars go.
        slab("SlotU", [BOX_W / 2 + 0.02, UPPER[1], -0.31], [0.18, 0.2, 0.02], "Dark Steel"),
        slab("SlotM", [BOX_W / 2 + 0.02, MIDDLE[1] + 0.35, -0.31], [0.18, 0.2, 0.02], "Dark Steel"),
    ]
    for w in walls:
        if not w["name"].startswith("Slot"):
            solid(w)
    bar = lambda name, pos, length, rot, open_pos: obj(name, pos, [
        {"type": "ShapeMesh", "size": [length, 0.16, DEPTH - 0.05], "bevel": 0.03},
        {"type": "MeshRenderer", "material": "Red Steel"},
        {"type": "BoxCollider", "size": [length, 0.16, DEPTH - 0.05]},
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "PuzzleObstacle", "InitPosition": list(pos), "MovePosition": list(open_pos)},
    ], rot=rot, layer=23)
    upper = bar("UpperBar", (UPPER[0], UPPER[1], 0), 1.0, None, (UPPER[0] + 1.9, UPPER[1], 0))
    middle = bar("MiddleBar", (MIDDLE[0], MIDDLE[1], 0), 1.5, [0, 0, RAMP],
                 (MIDDLE[0] + 2.6, MIDDLE[1], 0))
    # Catcher: a brass cup bottom left.
    cx, cy = -0.78, -1.5
    catcher = obj("Catcher", (cx, cy, 0), None, [
        slab("Cup", [0, 0, 0], [0.8, 0.12, DEPTH - 0.05], "Brass",
             extra=[{"type": "BoxCollider", "size": [0.8, 0.12, DEPTH - 0.05]},
                    {"type": "RewardCatcher", "FlyPoint1": f"{game}/Fly1", "FlyPoint2": f"{game}/Fly2",
                     "FlyPoint3": f"{game}/Fly3", "MyMinigame": f"{game}#PuzzleActivator"}]),
        solid(slab("Lip", [0.36, 0.16, 0], [0.08, 0.3, DEPTH - 0.05], "Brass")),
        light("Glow", [0, 0.4, -0.7], 0.8, 2.5, "#7dff9a"),
    ])
    alarm = obj("AlarmPlate", (0.5, -1.62, 0), [
        {"type": "ShapeMesh", "size": [1.3, 0.06, 0.25]},
        {"type": "MeshRenderer", "material": "Alarm Lamp"},
        {"type": "BoxCollider", "size": [1.3, 0.06, 0.25]},
        {"type": "PuzzleAlarm"}], scale=[1, 1, 2])
    lamp = obj("AlarmLamp", (0.5, -1.5, -0.1), None, [light("Red", [0, 0.2, -0.5], 0.7, 2, "#ff3020")])
    ball = obj("Ball", (BALL[0], BALL[1], 0), [
        {"type": "MeshFilter", "mesh": "Sphere"},
        {"type": "MeshRenderer", "material": "Vault Steel"},
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Rigidbody", "mass": 1, "angularDrag": 0.3, "constraints": 8},
    ], scale=[0.44, 0.44, 0.44])
    return obj("Puzzle", (-100, 0, 0), [
        {"type": "BonusLevel", "MyCameraTransform": f"{top}/CameraMark", "MyMinigame": game}],
        active=False, children=[
            obj("CameraMark", (0, -0.1, -6.4)),
            light("Key", [-1.6, 2.4, -3], 1.5, 14, "#ffe2b8"),
            light("Fill", [2.2, 0.2, -3], 0.8, 12, "#b8d4ff"),
            slab("BackWall", [0, 0, 1.2], [10, 10, 0.2], "Room Wall"),
            slab("Table", [0, -2.1, -0.2], [4, 0.2, 2], "Wood"),
            obj("Templates", None, None, [reward("Reward", f"{top}/Templates/Reward", 300, 0.84)],
                active=False),
            obj("Game", None, [
                {"type": "PuzzleGame", "DialogUI": f"{game}/PuzzleCanvas/RestartDialog",
                 "ObstacleUpper": f"{game}/Box/UpperBar#PuzzleObstacle",
                 "ObstacleMiddle": f"{game}/Box/MiddleBar#PuzzleObstacle",
                 "Alarm": f"{game}/Box/AlarmPlate#PuzzleAlarm", "Activator": f"{game}#PuzzleActivator"},
                {"type": "PuzzleActivator", "Reward": f"{top}/Templates/Reward",
                 "RewardOrigin": f"{game}/Box/Ball", "catcher": f"{game}/Box/Catcher/Cup#RewardCatcher"},
            ], [
                obj("Box", None, None, walls + [upper, middle, catcher, alarm, lamp, ball]),
                obj("Fly1", (-0.78, -0.6, -0.8)),
                obj("Fly2", (0, 0.4, -1.6)),
                obj("Fly3", (0, 0.6, -2.6)),
                canvas("PuzzleCanvas", [
                    hint("TAP THE BARS!"),
                    restart_dialog("ALARM!", "The ball hit the alarm", [
                        {"target": f"{game}#PuzzleGame", "method": "OnRestart"},
                        {"target": f"{game}#PuzzleGame", "method": "ResetMinigame"}])]),
            ], active=False),
        ])


def write(path, o):
    with open(path, "w") as f:
        json.dump(o, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("assets/minigames/ropes.json", ropes())
    write("assets/minigames/puzzle.json", puzzle())
    sys.exit(0)
