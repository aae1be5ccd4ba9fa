#!/usr/bin/env python3
"""Writes the level scenes under assets/Scenes/Levels/ from the compact layouts below.

Every level is seen from the front: the play field is the x-y plane at depth 0, the cannon rides a
rail along the bottom and fires up (+y), walls bound the field left, right and at the top, and a
floor trigger below the rail removes falling pieces. Each sliceable object that stands still has a
check volume at its centre; objects that ride a rail or turn have none, since check volumes do not
count rail riders, and every level holds at least two counted objects, so that a win always
needs a cut. The cannon's rail controller works in fractions of the rail (relative move mode):
a drag across the whole 720 px screen moves it about the whole rail. A layout names its walls, objects, the rail and the cannon's tilt; variations are
built from the hand-made layouts by mirroring and moving their objects.

    python3 tools/levelgen/levelgen.py            # rewrites every level scene
    python3 tools/levelgen/levelgen.py --check    # fails when a scene differs from its layout
"""

import argparse
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "Scenes" / "Levels"

# Layers (project data): walls, projectile, floor trigger, check volumes. Sliceables sit on 0.
WALL_LAYER = 20
FLOOR_LAYER = 22
CHECK_LAYER = 23
RAY_MASK = (1 << WALL_LAYER) | (1 << FLOOR_LAYER)

SIMPLE_LEVELS = [
    "B31", "B04", "B03", "B07", "B13", "B16", "B33", "B30", "B37", "B17", "B40", "B01", "B36",
    "B35", "B25", "B06", "B18", "B10", "B27", "B34", "B39", "B05", "B11", "B26", "B12", "B02",
    "B20", "B19", "B38", "B23", "B29", "B15", "B22", "B32", "B21", "B14", "B24", "B28", "B08",
]

PALETTES = [
    ("#FF5A4E", "#B0231A"), ("#FFC145", "#C7780E"), ("#5AA9FF", "#1F4FB8"),
    ("#6EE07A", "#218A3A"), ("#C28BFF", "#6A2FC2"), ("#FF8FC7", "#C23A7E"),
]
WALL_COLOURS = ("#5A6B8C", "#3B4A66")
CAP_COLOURS = ("#FFF6E8", "#F2D9B8")
RAIL_COLOUR = [0.85, 0.88, 0.95, 1.0]


def material(name, colours):
    return {"name": name, "shader": "Standard", "_Colour1": colours[0], "_Colour2": colours[1],
            "_Colour3": [1, 1, 1, 0.35]}


# The palette of the level colours these parts when they start (Recolour.Type).
RECOLOUR_TYPES = {"Walls": 0, "Platforms": 1, "Slicer": 2, "Floor": 3, "Cannon": 4,
                  "CannonDottedLine": 7}
PATH_COLOUR = [1.0, 1.0, 1.0, 0.25]


def recolour(kind):
    return {"type": "Recolour", "m_recolourType": RECOLOUR_TYPES[kind]}


def path_line():
    """Fields of a kit drawer's line: a thin, faint strip along a mover's path."""
    return {"m_lineMat": {"name": "MoverPath", "shader": "Vantro/Line", "color": PATH_COLOUR},
            "m_lineCurve": {"keys": [{"time": 0, "value": 0.05}, {"time": 1, "value": 0.05}]}}


def pattern_movement(kind, duration, **fields):
    kinds = {"delay": 0, "rotation": 1, "scale": 2, "position": 3, "spline": 4}
    m = {"type": "TNGameplay.PatternMovement", "m_type": kinds[kind], "m_duration": duration}
    m.update(fields)
    return m


def movers(ids, specs):
    """Walls that move by pattern movement, above the objects to cut: a slide back and forth
    (a pattern of moves and waits), a turn, or a ride along a kit spline. They bounce shots
    like any wall; the win never depends on where they are, since they stay clear of the
    objects to cut and of the check volumes."""
    objects = []
    for i, spec in enumerate(specs):
        name = f"Mover{i + 1}"
        x, y = spec.get("at", spec.get("points", [(0.0, 0.0)])[0])
        o = wall(name, x, y, spec["w"], spec["h"])
        kind = spec["kind"]
        if kind == "slide":
            tx, ty = spec["to"]
            ease = {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}
            steps = [pattern_movement("position", spec["duration"], m_initial=[x, y, 0],
                                      m_end=[tx, ty, 0], m_curve=ease),
                     pattern_movement("delay", spec.get("wait", 0.5))]
            o["components"].extend(steps)
            o["components"].append({"type": "TNGameplay.Pattern", "m_pingpong": True})
            o["components"].append(dict({"type": "TNGameplay.PatternDrawer"}, **path_line()))
        elif kind == "spin":
            o["components"].append(pattern_movement(
                "rotation", spec["duration"], m_initial=[0, 0, 0], m_end=[0, 0, 360],
                m_loops=-1, m_playAtStart=True))
        elif kind == "spline":
            path_id = ids.take()
            objects.append({"name": name + "Path", "components": [
                {"type": "TNGameplay.Spline", "id": path_id,
                 "m_points": [[px, py, 0] for px, py in spec["points"]],
                 "m_modes": [0] * ((len(spec["points"]) - 1) // 3 + 1),
                 "m_distributedEvaluation": True},
                dict({"type": "TNGameplay.SplineDrawer", "m_spline": {"ref": path_id},
                      "m_accuracy": 48}, **path_line())]})
            o["position"] = [spec["points"][0][0], spec["points"][0][1], 0]
            o["components"].append(pattern_movement(
                "spline", spec["duration"], m_spline={"ref": path_id}, m_loops=-1,
                m_pingpong=True, m_playAtStart=True))
        objects.append(o)
    return objects


class Ids:
    def __init__(self):
        self.next = 1000

    def take(self):
        self.next += 1
        return self.next


def wall(name, x, y, sx, sy, angle=0.0):
    o = {"name": name, "layer": WALL_LAYER, "position": [x, y, 0], "scale": [sx, sy, 2.0],
         "components": [{"type": "MeshFilter", "mesh": "Cube"},
                        {"type": "MeshRenderer", "materials": [material(name, WALL_COLOURS)]},
                        {"type": "BoxCollider"}, recolour("Walls")]}
    if angle:
        o["rotation"] = [0, 0, angle]
    return o


def frame_walls(half_width=4.0, top=12.0):
    return [wall("WallLeft", -half_width - 0.5, top / 2, 1.0, top + 4),
            wall("WallRight", half_width + 0.5, top / 2, 1.0, top + 4),
            wall("Ceiling", 0, top + 0.5, 2 * half_width + 2, 1.0)]


def sliceable(ids, index, spec):
    """spec: dict with shape, x, y, w, h, optional angle, rail (list of points), speed, spin."""
    shape = spec.get("shape", "box")
    mesh = {"box": "Cube", "ball": "Sphere", "cyl": "Cylinder"}[shape]
    colours = PALETTES[index % len(PALETTES)]
    name = f"{shape.capitalize()}{index + 1}"
    w, h = spec.get("w", 0.9), spec.get("h", 0.9)
    collider = {"type": "BoxCollider"}
    if shape == "ball":
        collider = {"type": "SphereCollider", "radius": 0.5}
    components = [{"type": "MeshFilter", "mesh": mesh},
                  {"type": "MeshRenderer", "materials": [material(name, colours)]},
                  collider,
                  {"type": "Rigidbody", "isKinematic": True, "mass": 1},
                  {"type": "ObjectSlicerSample",
                   "defaultSliceMaterial": material(name + "Cap", CAP_COLOURS)},
                  {"type": "Sliceable"}, recolour("Slicer")]
    objects = []
    obj = {"name": name, "position": [spec["x"], spec["y"], 0],
           "scale": [w, h if shape != "cyl" else h / 2, 0.9], "components": components}
    if spec.get("angle"):
        obj["rotation"] = [0, 0, spec["angle"]]
    if "rail" in spec:
        rail_id = ids.take()
        objects.append({"name": name + "Rail", "components": [
            {"type": "Spline", "id": rail_id, "m_interpolation": 0,
             "m_points": [[px, py, 0] for px, py in spec["rail"]]}]})
        components.append({"type": "OnRailSiceable", "m_spline": {"ref": rail_id},
                           "m_speed": spec.get("speed", 1.0),
                           "m_rotateSpeed": spec.get("spin", 0.0)})
        obj["position"] = [spec["rail"][0][0], spec["rail"][0][1], 0]
    elif spec.get("spin"):
        rail_id = ids.take()
        # A rail of one point keeps it in place while it turns.
        objects.append({"name": name + "Pivot", "components": [
            {"type": "Spline", "id": rail_id, "m_interpolation": 0,
             "m_points": [[spec["x"], spec["y"], 0], [spec["x"], spec["y"], 0]]}]})
        components.append({"type": "OnRailSiceable", "m_spline": {"ref": rail_id},
                           "m_speed": 0.0, "m_rotateSpeed": spec["spin"]})
    objects.append(obj)
    if "rail" in spec or spec.get("spin"):
        return objects
    centre = obj["position"]
    radius = round(0.3 * min(w, h), 3)
    objects.append({"name": name + "Check", "layer": CHECK_LAYER,
                    "position": [centre[0], centre[1], 0],
                    "components": [{"type": "SphereCollider", "isTrigger": True, "radius": radius},
                                   {"type": "SphereChecker"}]})
    return objects


# Where each level's prize key waits (the spawner places one only in levels that give keys): on
# the path of the level's first kept winning shot, just above the rail, so that a player who
# plays that shot collects it.
KEY_PLACES = {
    "B01": (-1.00, 2.50),
    "B02": (-1.25, 2.50),
    "B03": (0.00, 2.50),
    "B04": (-2.50, 2.50),
    "B05": (-2.75, 2.50),
    "B06": (2.50, 2.50),
    "B07": (-1.70, 2.27),
    "B08": (-1.25, 2.50),
    "B10": (-0.56, 2.27),
    "B11": (0.25, 2.50),
    "B12": (-1.00, 2.50),
    "B13": (0.00, 2.50),
    "B14": (0.50, 2.50),
    "B15": (0.00, 2.50),
    "B16": (-0.25, 2.50),
    "B17": (-2.75, 2.50),
    "B18": (0.00, 2.50),
    "B19": (-0.50, 2.50),
    "B20": (1.00, 2.50),
    "B21": (-2.75, 2.50),
    "B22": (-0.25, 2.50),
    "B23": (0.00, 2.50),
    "B24": (-2.75, 2.50),
    "B25": (-0.50, 2.50),
    "B26": (-2.75, 2.50),
    "B27": (0.00, 2.50),
    "B28": (-1.00, 2.50),
    "B29": (-0.81, 2.27),
    "B30": (-2.75, 2.50),
    "B31": (0.50, 2.50),
    "B32": (-1.50, 2.50),
    "B33": (-1.50, 2.50),
    "B34": (-0.25, 2.50),
    "B35": (1.00, 2.50),
    "B36": (-1.25, 2.50),
    "B37": (-0.75, 2.50),
    "B38": (2.50, 2.50),
    "B39": (-1.50, 2.50),
    "B40": (-1.00, 2.50),
}


def key_spawner(name):
    if name not in KEY_PLACES:
        return []
    x, y = KEY_PLACES[name]
    return [{"name": "KeySpawner", "position": [x, y, 0],
             "components": [{"type": "KeySpawner", "m_key": {"template": "Gameplay/PrizeKey"}}]}]


def level_scene(name, layout):
    ids = Ids()
    rail = layout.get("rail", [[-3.0, 0.0], [3.0, 0.0]])
    children = []
    # The rail's drawer draws it along its spline, from end to end, under the cannon.
    children.append({"name": "Rail", "components": [
        {"type": "Spline", "id": 101, "m_interpolation": 0,
         "m_points": [[x, y, 0] for x, y in rail]},
        {"type": "LineRenderer", "startWidth": 1.0, "endWidth": 1.0, "useWorldSpace": True,
         "startColor": RAIL_COLOUR, "endColor": RAIL_COLOUR,
         "materials": [{"name": "Rail", "shader": "Vantro/Line"}]},
        {"type": "SplineDrawer", "m_resolution": 32, "m_lineThickness": 0.12}]})
    # The field's ground, seen from the front: a backdrop behind everything, in the floor colour.
    children.append({"name": "Floor", "position": [0, 6.0, 1.4], "scale": [12.0, 22.0, 0.2],
                     "components": [{"type": "MeshFilter", "mesh": "Cube"},
                                    {"type": "MeshRenderer", "materials": [
                                        {"name": "Floor", "shader": "Standard",
                                         "color": "#1E2A44"}]},
                                    recolour("Floor")]})
    cannon = {"name": "Cannon", "position": [rail[0][0], rail[0][1], 0],
              "components": [
                  {"type": "SplineController", "id": 201, "m_spline": {"ref": 101},
                   "m_moveMode": 0, "m_speed": 0, "m_clamping": 0,
                   "m_position": layout.get("start", 0.5)},
                  {"type": "Cannon", "m_bulletTemplate": {"template": "Gameplay/Bullet"},
                   "m_dottedLine": {"ref": 211}, "m_splineController": {"ref": 201}}],
              "children": [
                  {"name": "Barrel", "position": [0, 0.15, 0], "scale": [0.3, 0.5, 0.3],
                   "components": [{"type": "MeshFilter", "mesh": "Cube"},
                                  {"type": "MeshRenderer",
                                   "materials": [material("Barrel", ("#E8ECF4", "#9AA6BF"))]},
                                  recolour("Cannon")]},
                  {"name": "AimOrigin", "position": [0, 0.4, 0],
                   "components": [{"type": "DottedLineRender", "id": 211,
                                   "m_aimLineModel": {"template": "Gameplay/AimLine"},
                                   "m_dotColour": [1, 1, 1, 0.9],
                                   "m_rayCollidesWith": RAY_MASK},
                                  recolour("CannonDottedLine")]}]}
    # The cannon's forward axis lies along the rail (turned a quarter about y), so the extra
    # multi-shot cannons, placed along it, stand beside it and fire parallel to it; a tilt turns
    # the direction of fire in the field's plane.
    cannon["rotation"] = [-layout.get("tilt", 0), 90, 0]
    children.append(cannon)
    children.extend(frame_walls())
    for i, (x, y, sx, sy, angle) in enumerate(layout.get("walls", [])):
        children.append(wall(f"Wall{i + 1}", x, y, sx, sy, angle))
    children.append({"name": "FloorTrigger", "tag": "FloorTrigger", "layer": FLOOR_LAYER,
                     "position": [0, -3, 0], "scale": [1.6, 1, 0.6],
                     "components": [{"type": "BoxCollider", "isTrigger": True},
                                    {"type": "FloorTrigger"}]})
    for i, spec in enumerate(layout["objects"]):
        children.extend(sliceable(ids, i, spec))
    children.extend(movers(ids, MOVERS.get(name, [])))
    children.extend(key_spawner(name))
    root = {"name": name,
            "components": [{"type": "Level"},
                           {"type": "TNGameplay.Chunk", "m_endPoint": [0, 0, 0]}],
            "children": children}
    return {"objects": [root]}


def column(x, ys, **extra):
    return [dict({"x": x, "y": y}, **extra) for y in ys]


# Hand-made layouts. Walls are (x, y, width, height, angle in degrees).
LAYOUTS = {
    # Two crates in one column: one shot through both.
    "B01": {"objects": column(-1.0, [4.0, 7.0])},
    # The fallback level: a single stack of three.
    "B31": {"objects": column(0.5, [3.5, 6.0, 8.5])},
    # A row of three: a 45° mirror under the ceiling turns the shot along the row.
    "B04": {"walls": [(-2.5, 10.0, 2.5, 0.2, 45)],
            "objects": [{"x": -1.0, "y": 9.9}, {"x": 0.8, "y": 9.9}, {"x": 2.6, "y": 9.9}]},
    # Two wide slabs: any shot through the field cuts both.
    "B03": {"objects": [dict(x=0.0, y=5.0, w=5.0, h=0.5), dict(x=0.0, y=8.5, w=5.0, h=0.5)]},
    # A tilted cannon: the shot zig-zags between the side walls through a ladder of balls.
    "B07": {"tilt": -25, "objects": [dict(shape="ball", x=x, y=y, w=0.8, h=0.8)
                                     for x, y in ((0.6, 2.6), (2.4, 6.4), (0.2, 10.0))]},
    # A crate riding a rail across the field, in front of two standing ones.
    "B13": {"objects": [{"x": -3.0, "y": 6.0, "rail": [(-3.0, 6.0), (3.0, 6.0)], "speed": 1.5},
                        {"x": 0.0, "y": 9.0}, {"x": 0.0, "y": 10.5}]},
    # Pillars on the sides, a target in the middle gap.
    "B16": {"walls": [(-2.2, 6.0, 0.4, 5.0, 0), (2.2, 6.0, 0.4, 5.0, 0)],
            "objects": column(0.0, [4.5, 7.5]) + [{"x": -3.1, "y": 9.8}, {"x": 3.1, "y": 9.8}]},
    # Turning cylinders guard a crate each.
    "B33": {"objects": [dict(shape="cyl", x=-1.5, y=5.0, w=0.8, h=1.6, spin=40),
                        dict(shape="cyl", x=1.5, y=8.0, w=0.8, h=1.6, spin=-40),
                        {"x": -1.5, "y": 7.5}, {"x": 1.5, "y": 10.5}]},
    # Two mirrors in a V: the shot crosses the field twice.
    "B30": {"walls": [(-3.0, 9.0, 2.4, 0.2, 45), (3.0, 9.0, 2.4, 0.2, -45)],
            "objects": [{"x": -1.0, "y": 8.95}, {"x": 1.0, "y": 8.95}, {"x": 0.0, "y": 5.0}]},
    # A funnel: slanted walls guide the shot into a cluster.
    "B37": {"walls": [(-3.0, 5.0, 2.6, 0.25, 30), (3.0, 5.0, 2.6, 0.25, -30)],
            "objects": [{"x": -0.6, "y": 8.0}, {"x": 0.6, "y": 9.4}, {"x": -0.6, "y": 10.8}]},
    # Long planks standing up: any shot through the plank cuts it.
    "B17": {"objects": [dict(x=-2.5, y=6.0, w=0.6, h=4.0), dict(x=0.0, y=6.0, w=0.6, h=4.0),
                        dict(x=2.5, y=6.0, w=0.6, h=4.0)]},
    # Two rails moving in opposite directions.
    "B40": {"objects": [{"x": -3.0, "y": 5.0, "rail": [(-3.0, 5.0), (3.0, 5.0)], "speed": 2.0},
                        {"x": 3.0, "y": 8.5, "rail": [(3.0, 8.5), (-3.0, 8.5)], "speed": 2.0},
                        {"x": -1.0, "y": 10.8}, {"x": 1.0, "y": 10.8}]},
    # A pyramid of crates.
    "B36": {"objects": [{"x": -1.0, "y": 4.0}, {"x": 1.0, "y": 4.0}, {"x": 0.0, "y": 6.0},
                        {"x": -1.0, "y": 8.0}, {"x": 1.0, "y": 8.0}]},
}


# Levels with walls moved by pattern movement (see movers), above what is to be cut.
MOVERS = {
    # A bar riding a kit spline, an arc over the upper slab, there and back.
    "B03": [{"kind": "spline", "w": 1.2, "h": 0.25, "duration": 3.0,
             "points": [(-3.0, 10.0), (-1.5, 11.2), (1.5, 11.2), (3.0, 10.0)]}],
    # A paddle turning over the top of the pyramid.
    "B36": [{"kind": "spin", "at": (0.0, 10.4), "w": 2.0, "h": 0.25, "duration": 6.0}],
    # A bar that slides across over the planks, waits, and slides back.
    "B17": [{"kind": "slide", "at": (-2.8, 10.4), "to": (2.8, 10.4), "w": 1.0, "h": 0.25,
             "duration": 2.0, "wait": 0.75}],
}


def mirrored(layout):
    out = json.loads(json.dumps(layout))
    out["walls"] = [(-x, y, sx, sy, -a) for x, y, sx, sy, a in out.get("walls", [])]
    for o in out["objects"]:
        o["x"] = -o["x"]
        if "rail" in o:
            o["rail"] = [(-px, py) for px, py in o["rail"]]
        if o.get("angle"):
            o["angle"] = -o["angle"]
        if o.get("spin"):
            o["spin"] = -o["spin"]
    if out.get("tilt"):
        out["tilt"] = -out["tilt"]
    return out


def shifted(layout, dy):
    out = json.loads(json.dumps(layout))
    out["walls"] = [(x, y + dy, sx, sy, a) for x, y, sx, sy, a in out.get("walls", [])]
    for o in out["objects"]:
        o["y"] = min(o["y"] + dy, 10.8)
        if "rail" in o:
            o["rail"] = [(px, min(py + dy, 10.8)) for px, py in o["rail"]]
    return out


def all_layouts():
    layouts = dict(LAYOUTS)
    hand = list(LAYOUTS.items())
    variants = [n for n in SIMPLE_LEVELS if n not in layouts]
    for i, name in enumerate(variants):
        base_name, base = hand[i % len(hand)]
        layout = mirrored(base) if (i // len(hand)) % 2 == 0 else shifted(base, -0.8)
        if i >= len(hand):
            layout = shifted(mirrored(layout), 0.4)
        layout["variantOf"] = base_name
        layouts[name] = layout
    return layouts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name, layout in sorted(all_layouts().items()):
        text = json.dumps(level_scene(name, layout), indent=1) + "\n"
        path = OUT / f"{name}.scene.json"
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(name)
        else:
            path.write_text(text)
    if stale:
        print("stale level scenes: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
