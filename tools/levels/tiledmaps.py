#!/usr/bin/env python3
"""Writes the scullery levels' Tiled maps (content/tiled/LevelNN.tmj) and their tileset.

The maps are ordinary Tiled 1.8 JSON maps: open them in Tiled to change a level, then
convert with `roach-relay import-tiled content/tiled/LevelNN.tmj content/levels/LevelNN.json`.
This script only wrote their first version from the ASCII sketches below; once a map is
edited in Tiled, the map is the source and its sketch here is history."""
import json
import os

T = 32  # pixels a tile; one tile is one world unit
ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
TILES = {"=": 1, "#": 2, "c": 3, "~": 4}

TILESET = {
    "type": "tileset", "version": "1.8", "tiledversion": "1.8.6", "name": "scullery",
    "tilewidth": T, "tileheight": T, "tilecount": 4, "columns": 0, "margin": 0, "spacing": 0,
    "grid": {"orientation": "orthogonal", "width": 1, "height": 1},
    "tiles": [
        {"id": 0, "image": "../art/floor_scullery.svg", "imagewidth": 100, "imageheight": 100},
        {"id": 1, "image": "../art/wall_scullery.svg", "imagewidth": 100, "imageheight": 100},
        {"id": 2, "image": "../art/counter_scullery.svg", "imagewidth": 100, "imageheight": 100},
        {"id": 3, "image": "../art/surface_slow.svg", "imagewidth": 100, "imageheight": 24,
         "properties": [{"name": "slow", "type": "bool", "value": True}]},
    ],
}


def prop(name, value):
    kind = {bool: "bool", int: "int", float: "float", str: "string"}[type(value)]
    return {"name": name, "type": kind, "value": value}


def level_map(name, sketch, objects, crew, disabled):
    rows = [r for r in sketch.strip("\n").split("\n")]
    w, h = max(len(r) for r in rows), len(rows)
    data = []
    for r in rows:
        r = r.ljust(w, ".")
        data += [TILES.get(c, 0) for c in r]
    objs = []
    for i, (kind, x, y, props) in enumerate(objects, start=1):
        # x, y in world units (y up from the map's bottom); Tiled wants pixels, y down.
        o = {"id": i, "name": "", "type": kind, "x": round(x * T, 2), "y": round((h - y) * T, 2),
             "width": 0, "height": 0, "rotation": 0, "visible": True, "point": True}
        if props:
            o["properties"] = [prop(k, v) for k, v in props.items()]
        objs.append(o)
    props = [prop("name", name), prop("cockroachCount", crew)]
    if disabled:
        props.append(prop("disabledButtons", ", ".join(disabled)))
    return {
        "type": "map", "version": "1.8", "tiledversion": "1.8.6", "orientation": "orthogonal",
        "renderorder": "right-down", "infinite": False, "width": w, "height": h,
        "tilewidth": T, "tileheight": T, "nextlayerid": 3, "nextobjectid": len(objs) + 1,
        "properties": sorted(props, key=lambda p: p["name"]),
        "tilesets": [{"firstgid": 1, "source": "scullery.tsj"}],
        "layers": [
            {"type": "tilelayer", "id": 1, "name": "Kitchen", "x": 0, "y": 0, "width": w, "height": h,
             "opacity": 1, "visible": True, "data": data},
            {"type": "objectgroup", "id": 2, "name": "Things", "x": 0, "y": 0, "opacity": 1, "visible": True,
             "draworder": "topdown", "objects": objs},
        ],
    }


def backdrops(width, top):
    return [("BackdropScullery", 7.68 + 15.36 * i, top + 0.6 - 4.32, {}) for i in range(int(width / 15.36) + 1)]


FLOOR = 5  # the floor's top, in tiles from the map's bottom
HERO_Y = FLOOR + 0.37

MAPS = {
    "Level31": dict(name="Spinning Saw", crew=2, disabled=["Crouch", "Activate"], sketch="""
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
========================
========================
========================
========================
========================
""", objects=backdrops(24, 13) + [
        ("Saw", 10, FLOOR + 2.2, {"Saw.speed": 90.0}),
        ("Hero", 2, HERO_Y, {}), ("WinZone", 18.2, FLOOR, {}), ("Crew", 0.5, 0.5, {"prefabPosition": True})]),
    "Level32": dict(name="Saw Pair", crew=2, disabled=["Crouch", "Activate"], sketch="""
#..........................#
#..........................#
#..........................#
#..........................#
#..........................#
#..........................#
#..........................#
#..........................#
============================
============================
============================
============================
============================
""", objects=backdrops(28, 13) + [
        ("Saw", 9, FLOOR + 2.2, {"Saw.speed": 90.0}),
        ("Saw", 16, FLOOR + 2.2, {"Saw.speed": -90.0}),
        ("Hero", 2, HERO_Y, {}), ("WinZone", 23, FLOOR, {}), ("Crew", 0.5, 0.5, {"prefabPosition": True})]),
    "Level33": dict(name="Over the Blade", crew=2, disabled=["Crouch", "Activate"], sketch="""
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
========================
========================
========================
========================
========================
""", objects=backdrops(24, 13) + [
        ("Saw", 10, FLOOR - 0.9, {"Saw.speed": 120.0}),
        ("Hero", 2, HERO_Y, {}), ("WinZone", 18.2, FLOOR, {}), ("Crew", 0.5, 0.5, {"prefabPosition": True})]),
    "Level34": dict(name="Slippery Sink", crew=2, disabled=["Crouch", "Activate"], sketch="""
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
#......................#
=====~~~~~~~~~~=========
========================
========================
========================
========================
""", objects=backdrops(24, 13) + [
        ("Fork", 11, FLOOR - 1.0, {}),
        ("Hero", 2, HERO_Y, {}), ("WinZone", 18.2, FLOOR, {}), ("Crew", 0.5, 0.5, {"prefabPosition": True})]),
    "Level35": dict(name="Sink Steps", crew=2, disabled=["Crouch", "Activate"], sketch="""
#..........................#
#..........................#
#..........................#
#..........................#
#..........................#
#..........................#
#.............ccc..........#
#.........cccccccc.........#
============================
============================
============================
============================
============================
""", objects=backdrops(28, 13) + [
        ("Fork", 21, FLOOR - 1.0, {}),
        ("Hero", 2, HERO_Y, {}), ("WinZone", 25, FLOOR, {}), ("Crew", 0.5, 0.5, {"prefabPosition": True})]),
}


def main():
    with open(os.path.join(ROOT, "content", "tiled", "scullery.tsj"), "w") as f:
        json.dump(TILESET, f, indent=1)
        f.write("\n")
    for stem, m in MAPS.items():
        doc = level_map(m["name"], m["sketch"], m["objects"], m["crew"], m["disabled"])
        with open(os.path.join(ROOT, "content", "tiled", stem + ".tmj"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
