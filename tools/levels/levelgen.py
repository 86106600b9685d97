#!/usr/bin/env python3
"""Writes the hand-described levels of content/levels/ from tools/levels/levels.py.

Each level there is a short list of pieces (floor runs, walls, shelves, hazards, the hero,
the win zone) in world units, ground at y = 0, the hero walking right. This script turns them
into level templates in the engine's prefab format and keeps content/levels.json in step.
The levels authored in Tiled (content/tiled/*.tmj) are converted by `roach-relay
import-tiled` instead and only listed here. Run from the repository root:

    python3 tools/levels/levelgen.py [--check]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import levels as catalogue  # noqa: E402

THEMES = {
    # backdrop, floor, wall, counter
    "counter": ("background_kitchen.svg", "floor_tile.svg", "wall_tile_accent.svg", "counter_front.svg"),
    "pantry": ("background_pantry.svg", "floor_pantry.svg", "wall_pantry.svg", "counter_pantry.svg"),
    "bakery": ("background_bakery.svg", "floor_bakery.svg", "wall_bakery.svg", "counter_bakery.svg"),
    "scullery": ("background_scullery.svg", "floor_scullery.svg", "wall_scullery.svg", "counter_scullery.svg"),
    "midnight": ("background_midnight.svg", "floor_midnight.svg", "wall_midnight.svg", "counter_midnight.svg"),
}
BACKDROP_W, BACKDROP_H = 15.36, 8.64  # a 1280 x 720 picture at 100 px a unit, scaled 1.2
BACKDROP_LIFT = 0.6


def r(v):
    v = round(float(v), 3)
    return int(v) if v == int(v) else v


class Level:
    def __init__(self, name, theme, left=-4, right=20, top=8, bottom=-5):
        self.name, self.theme = name, theme
        self.left, self.right, self.top, self.bottom = left, right, top, bottom
        self.children = []
        self.count = {}
        self.floor_level = 0.0  # the lowest floor the pictures must reach

    def art(self, kind):
        return THEMES[self.theme][{"backdrop": 0, "floor": 1, "wall": 2, "counter": 3}[kind]]

    def uid(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        n = self.count[base]
        return base if n == 1 else f"{base} {n}"

    def box(self, name, x0, y0, x1, y1, sprite, friction=0.4, extra=None, layer=1, obj_id=None):
        w, h = x1 - x0, y1 - y0
        obj = {"name": self.uid(name), "layer": layer, "position": [r(x0 + w / 2), r(y0 + h / 2)],
               "components": [{"type": "BoxCollider2D", "size": [r(w), r(h)], "friction": friction},
                              {"type": "SpriteRenderer", "sprite": sprite, "drawMode": "Tiled",
                               "size": [r(w), r(h)], "sortingOrder": 0}] + (extra or [])}
        if obj_id:
            obj["id"] = obj_id
        self.children.append(obj)
        return obj

    # Pieces ------------------------------------------------------------------------------
    def floor(self, x0, x1, top=0.0):
        return self.box("Floor", x0, self.bottom - 1, x1, top, self.art("floor"))

    def wall(self, x, y0, y1, width=1.0):
        return self.box("Wall", x - width / 2, y0, x + width / 2, y1, self.art("wall"))

    def block(self, x0, y0, x1, y1):
        return self.box("Counter", x0, y0, x1, y1, self.art("counter"))

    def duck_shelf(self, x0, x1, top=2.6, exit_right=True):
        """A shelf the hero only gets under crouched, hung from a cupboard.

        The shelf's underside is 0.4 above the floor: over the crouched back (0.3), under the
        standing one (0.5). The cupboard over it covers the head probes (0.97 and 1.17 up) and
        runs 0.8 past the shelf's far end, over open space a standing hero fits under: a hero
        that lets go of crouch under the shelf stays down until all of it is out, then stands
        up under the cupboard's overhang."""
        self.box("Shelf", x0, 0.4, x1, 0.7, "shelf.svg")
        if exit_right:
            return self.block(x0, 0.7, x1 + 0.8, top)
        return self.block(x0 - 0.8, 0.7, x1, top)

    def slow(self, x0, x1, top=0.0):
        obj = {"name": self.uid("Syrup"), "layer": 1, "position": [r((x0 + x1) / 2), r(top - 0.1)],
               "components": [{"type": "BoxCollider2D", "size": [r(x1 - x0), 0.2], "friction": 0.05},
                              {"type": "SpriteRenderer", "sprite": "surface_slow.svg", "drawMode": "Tiled",
                               "size": [r(x1 - x0), 0.24], "sortingOrder": 1},
                              {"type": "SpeedChangingSurface"}]}
        self.children.append(obj)

    def prefab(self, name, x, y, obj_id=None, fields=None, label=None, **extra):
        obj = {"prefab": name}
        if label:
            obj["name"] = label
        if obj_id:
            obj["id"] = obj_id
        obj["position"] = [r(x), r(y)]
        obj.update(extra)
        if fields:
            obj["fields"] = fields
        self.children.append(obj)
        return obj

    def hero(self, x, y=0.0):
        return self.prefab("Hero", x, y + 0.37)

    def win(self, x, y=0.0):
        return self.prefab("WinZone", x, y)

    def fork(self, x, y=0.0, weapon_id=0):
        return self.prefab("Fork", x, y, fields={"Damagable": {"weaponId": weapon_id}} if weapon_id else None)

    def lever(self, x, y, actions, lever_id="lever"):
        """A lever whose trigger covers y..y+1.6 around x; flipping it runs `actions` (ids)."""
        n = len([c for c in self.children if c.get("id", "").startswith("lever")])
        lid = lever_id if n == 0 else f"{lever_id}{n + 1}"
        self.children.append({
            "name": self.uid("Lever"), "id": lid, "layer": 4, "position": [r(x), r(y + 0.6)],
            "components": [
                {"type": "BoxCollider2D", "size": [2.4, 1.6], "isTrigger": True},
                {"type": "AudioSource", "id": lid + "Audio", "volume": 0.6},
                {"type": "Switcher", "sprite": lid + "Art", "glow": lid + "Glow", "actions": actions,
                 "audioSource": lid + "Audio", "turnOnClip": "lever_on", "turnOffClip": "lever_off"}],
            "children": [
                {"name": "Glow", "layer": 4, "active": False,
                 "components": [{"type": "SpriteRenderer", "id": lid + "Glow", "sprite": "lever_glow.svg",
                                 "sortingOrder": 4}]},
                {"name": "Art", "layer": 4,
                 "components": [{"type": "SpriteRenderer", "id": lid + "Art", "sprite": "lever_off.svg",
                                 "sortingOrder": 5}]}]})
        return lid

    def door(self, x, y0, height, door_id, open_at_start=False):
        self.children.append({
            "name": self.uid("Door"), "layer": 1, "position": [r(x), r(y0 + height / 2)], "scale": [1, r(height / 2 * 1.0)],
            "components": [
                {"type": "BoxCollider2D", "id": door_id + "Collider", "size": [0.6, 2]},
                {"type": "SpriteRenderer", "id": door_id + "Art", "sprite": "door_closed.svg", "sortingOrder": 3},
                {"type": "OpenDoorAction", "id": door_id, "collider": door_id + "Collider",
                 "renderer": door_id + "Art", "closeDoor": "door_closed.svg", "openDoor": "door_open.svg",
                 "openAtStart": open_at_start}]})
        return door_id

    def watcher(self, component, x=0.0, y=0.0, label=None, **fields):
        comp = {"type": component}
        comp.update(fields)
        self.children.append({"name": label or component.replace("AchievementChecker", " Watch"),
                              "position": [r(x), r(y)], "components": [comp]})

    def raw(self, obj):
        self.children.append(obj)
        return obj

    # Output ------------------------------------------------------------------------------
    def document(self):
        # Rows of pictures hang from the top of the level down to below the floor.
        # The top row's upper edge sits a little over the level's top, so what hangs from it
        # (pots, lamps) stays out of the first screen's HUD strip.
        backdrops = []
        i = 0
        y = self.top + BACKDROP_LIFT - BACKDROP_H / 2
        while True:
            x = self.left + BACKDROP_W / 2
            while x - BACKDROP_W / 2 < self.right:
                backdrops.append({"name": f"Backdrop {i}", "position": [r(x), r(y)], "scale": [1.2, 1.2],
                                  "components": [{"type": "SpriteRenderer", "sprite": self.art("backdrop"),
                                                  "sortingOrder": -20}]})
                x += BACKDROP_W
                i += 1
            if y - BACKDROP_H / 2 <= self.floor_level:
                break
            y -= BACKDROP_H
        children = backdrops + self.children + [{"prefab": "Crew"}]
        return {"version": 1, "root": {
            "name": self.name,
            "components": [{"type": "LevelBounds", "min": [r(self.left), r(self.bottom)],
                            "max": [r(self.right), r(self.top)]}],
            "children": children}}


# Where the crew rest on the first frame, in the level's world. The crew live in the pads'
# world, seen by the UI camera; the level camera starts on the hero, held inside the level's
# bounds. Both cameras share the screen's height, so a pads-world length is a level-world
# length times the ratio of their half-heights. A member's body (art, not its trigger) is
# 0.45 either side of its middle and 0.7 to 2.0 below the floor's top on that screen.
CREW_BOX = (0.45, -2.0, -0.7)
SCREEN_ASPECT = 16 / 9


def load_stage(root):
    """The game scene's cameras and pads and the crew's places, from the content."""
    with open(os.path.join(root, "content", "scenes", "Game.json")) as f:
        objects = json.load(f)["objects"]
    with open(os.path.join(root, "content", "prefabs", "Crew.json")) as f:
        crew = json.load(f)["root"]

    def camera(name):
        o = next(o for o in objects if o.get("name") == name)
        return o["position"], next(c for c in o["components"] if c["type"] == "Camera")["orthographicSize"]

    (ui_x, ui_y), ui_half = camera("UI Camera")
    _, level_half = camera("Main Camera")
    homes = [(ui_x + crew["position"][0] + c["position"][0], crew["position"][1] + c["position"][1])
             for c in crew["children"]]
    pads = {o["name"][:-4]: (o["position"], next(c["size"] for c in o["components"] if c["type"] == "BoxCollider2D"))
            for o in objects if o.get("name", "").endswith(" Pad")}
    member_radius = 0.3
    return {"ui": (ui_x, ui_y), "scale": level_half / ui_half, "half_width": level_half * SCREEN_ASPECT,
            "homes": homes, "pads": pads, "radius": member_radius}


def first_frame_camera_x(stage, level, hero_x):
    lo, hi = level.left + stage["half_width"], level.right - stage["half_width"]
    return min(max(hero_x, lo), hi) if lo <= hi else (level.left + level.right) / 2


SAW_REACH = 1.6 + 0.5  # the blade's middle from the pivot, and its radius


def hazard_boxes(level):
    """Forks, pits and saws' sweeps that could reach down into the crew's band."""
    for c in level.children:
        if c.get("prefab") == "Fork":
            x, y = c["position"]
            yield "fork", x - 0.25, x + 0.25, y, y + 1.4
        elif c.get("prefab") == "Saw":
            x, y = c["position"]
            yield "saw's sweep", x - SAW_REACH, x + SAW_REACH, y - SAW_REACH, y + SAW_REACH
        elif c.get("name", "").startswith("Pit Floor"):
            (x, y), (w, h) = c["position"], c["components"][0]["size"]
            yield "pit", x - w / 2, x + w / 2, y - h / 2, y + h / 2 + 2.0


def crew_clearance(stage, level, crew):
    """Names each crew member whose first-frame resting place covers a fork or a pit."""
    hero = next(c for c in level.children if c.get("prefab") == "Hero")
    cam = first_frame_camera_x(stage, level, hero["position"][0])
    half, y0, y1 = CREW_BOX
    floor = hero["position"][1] - 0.37  # the camera starts on the hero: the band hangs below its floor
    y0, y1 = floor + y0, floor + y1
    faults = []
    for i, (home_x, _) in enumerate(stage["homes"][:crew]):
        x = cam + (home_x - stage["ui"][0]) * stage["scale"]
        for kind, hx0, hx1, hy0, hy1 in hazard_boxes(level):
            if x - half < hx1 and hx0 < x + half and y0 < hy1 and hy0 < y1:
                faults.append(f"crew member {i + 1} (x {x:.2f}) rests over a {kind} ({hx0:.2f}..{hx1:.2f})")
    return faults


def pad_crossings(stage, plan, crew, disabled):
    """Names each send of a plan whose member crawls over a pad that is on: crossing a pad
    presses it, so the hero would get a push nobody meant."""
    r = stage["radius"]
    where = {i: (tuple(stage["homes"][i]), None) for i in range(crew)}
    faults = []
    for step in plan:
        if "send" not in step:
            continue
        i, target = step["send"]
        (ax, ay), on = where[i]
        if target == "home":
            b, pad = tuple(stage["homes"][i]), None
        elif isinstance(target, str):
            b, pad = tuple(stage["pads"][target][0]), target
        else:
            continue  # a point or an offset pad: placed by hand
        held = {p for j, (_, p) in where.items() if j != i}
        for name, ((px, py), (w, h)) in stage["pads"].items():
            if name in disabled or name in (pad, on) or name in held:
                continue
            if any(abs(ax + (b[0] - ax) * t / 100 - px) < w / 2 + r and abs(ay + (b[1] - ay) * t / 100 - py) < h / 2 + r
                   for t in range(1, 100)):
                faults.append(f"member {i} crawls over the {name} pad on its way to {target}")
        where[i] = (b, pad)
    return faults


def dump(doc):
    """One object a line inside lists of objects: readable, and a diff names the piece."""
    def fmt(v, indent):
        flat = json.dumps(v)
        if len(flat) + indent <= 110 or not isinstance(v, (list, dict)) or not v:
            return flat
        pad = " " * (indent + 2)
        if isinstance(v, dict):
            items = [f"{pad}{json.dumps(k)}: {fmt(x, indent + 2)}" for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
        return "[\n" + ",\n".join(pad + fmt(x, indent + 2) for x in v) + "\n" + " " * indent + "]"
    return fmt(doc, 0) + "\n"


def main():
    """Writes the files; with --check writes nothing and fails if a file differs from what the
    catalogue makes (or if a level breaks the crew checks)."""
    check = sys.argv[1:] == ["--check"]
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    entries = []
    problems = []
    stage = load_stage(root)

    def write(path, text):
        if not check:
            with open(path, "w") as f:
                f.write(text)
            return
        with open(path) as f:
            if f.read() != text:
                problems.append(f"{os.path.relpath(path, root)} differs from tools/levels/levels.py: run levelgen.py")

    for number, design in enumerate(catalogue.LEVELS, start=1):
        label = f"level {number} ('{design['name']}')"
        crew = design.get("crew", 2)
        entry = {"name": design["name"], "template": design["template"], "cockroachCount": crew}
        if design.get("disabled"):
            entry["disabledButtons"] = design["disabled"]
        entries.append(entry)
        if "plan" in design:
            for fault in pad_crossings(stage, design["plan"], crew, set(design.get("disabled", []))):
                problems.append(f"{label}: the plan's {fault}")
            write(os.path.join(root, "content", "solutions", "plans", f"level-{number:02d}.json"),
                  dump({"version": 1, "steps": design["plan"]}))
        if design.get("tiled"):
            with open(os.path.join(root, "content", "levels", design["template"] + ".json")) as f:
                root_obj = json.load(f)["root"]
            level = Level(design["name"], "scullery")
            (level.left, level.bottom), (level.right, level.top) = next(
                (c["min"], c["max"]) for c in root_obj["components"] if c["type"] == "LevelBounds")
            level.children = root_obj["children"]
        else:
            level = Level(design["name"], design["theme"], **design.get("bounds", {}))
            design["build"](level)
            write(os.path.join(root, "content", "levels", design["template"] + ".json"), dump(level.document()))
        for fault in crew_clearance(stage, level, crew):
            problems.append(f"{label}: {fault}")
    lines = ",\n".join("    " + json.dumps(e) for e in entries)
    write(os.path.join(root, "content", "levels.json"), '{\n  "version": 1,\n  "levels": [\n' + lines + "\n  ]\n}\n")
    for p in problems:
        print(p, file=sys.stderr)
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
