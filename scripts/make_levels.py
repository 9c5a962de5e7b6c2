#!/usr/bin/env python3
"""Writes assets/levels/NN.json: the 18 levels in three stages of six.

The hills come from each level's seed at run time; this script places the
pickups and sets how hard each level is. Run it again after changing the
tables below; the output is deterministic.
"""
import json
import os
import random

LEVELS = 18
PER_STAGE = 6
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "assets", "levels")

COIN_VALUES = [1, 5, 10, 25, 50, 100]

# Rough ground, from the fourth level on (the first three teach the pedals on
# smooth hills). Its bumps are ROUGH_LENGTH metres apart and rise from
# ROUGH_BASE metres by ROUGH_RISE a level; the rough share of the road rises
# the same way. Taken at a careful pace they only rattle the crates; with the
# gas held down they throw them off, so holding the gas no longer earns three
# stars. The bumps take part of the slope a road may have, so rough levels
# allow ROUGH_SLOPE degrees more (at most ROUGH_SLOPE_CAP), and their fuel
# cans stand ROUGH_FUEL_GAP metres apart (less a metre a level within the
# stage), close enough for the smallest tank (16 s) at that careful pace.
ROUGH_FROM = 4
ROUGH_BASE = 0.34
ROUGH_RISE = 0.006
ROUGH_LENGTH = 5
ROUGH_SHARE = 0.55
ROUGH_SHARE_RISE = 0.02
ROUGH_SLOPE = 16
ROUGH_SLOPE_CAP = 42
ROUGH_FUEL_GAP = 60


def level(n):
    stage = (n - 1) // PER_STAGE + 1
    k = (n - 1) % PER_STAGE          # 0..5 within the stage
    rng = random.Random(1000 + n)
    length = 220 + 35 * (n - 1)
    terrain = {
        "seed": 7919 * n + 13,
        "baseHeight": 0,
        "amplitude": round(1.2 + 0.35 * (n - 1), 2),
        "wavelength": round(55 - 1.2 * (n - 1), 1),
        "bumps": round(0.06 + 0.006 * (n - 1), 3),
        "startFlat": 25,
        "endFlat": 40,
        "step": 1.0,
        "maxSlope": round(18 + 1.05 * (n - 1), 1),
        "maxKink": round(8 + 0.5 * (n - 1), 2),
    }
    if n >= ROUGH_FROM:
        terrain["rough"] = round(ROUGH_BASE + ROUGH_RISE * (n - ROUGH_FROM), 3)
        terrain["roughLength"] = ROUGH_LENGTH
        terrain["roughShare"] = round(ROUGH_SHARE + ROUGH_SHARE_RISE * (n - ROUGH_FROM), 3)
        terrain["maxSlope"] = round(min(ROUGH_SLOPE_CAP, terrain["maxSlope"] + ROUGH_SLOPE), 1)
    pickups = []
    # Coin arcs: small values early, bigger ones deeper into a level and later levels.
    # Every level shows each of the six coin values at least once.
    first = COIN_VALUES[:]
    rng.shuffle(first)
    x = 35.0
    arc = 0
    while x < length - 15:
        depth = x / length
        top = min(5, 1 + stage + int(depth * 3))
        value = first[arc] if arc < len(first) else COIN_VALUES[rng.randint(0, top)]
        arc += 1
        count = rng.randint(3, 5)
        for i in range(count):
            pickups.append({"tag": "Koin%d" % value, "x": round(x + i * 1.4, 1), "height": 1.1 + 0.25 * (i % 2)})
        x += rng.uniform(18, 30)
    # Gems: a few per level, a little higher up.
    for i in range(2 + stage):
        gx = rng.uniform(50, length - 20)
        pickups.append({"tag": "Berlian", "x": round(gx, 1), "height": 1.6})
    # Fuel cans: close enough that a steady drive never runs dry, the last one
    # near enough to the finish to cross it with the engine running; closer
    # on rough ground, which is taken slowly.
    gap = 85 - 2 * k if "rough" not in terrain else ROUGH_FUEL_GAP - k
    count = max(1, int((length - 30) // gap))
    step = (length - 30) / (count + 0.5)
    for i in range(count):
        fx = 30 + step * (i + 0.75)
        pickups.append({"tag": "Fuel", "x": round(fx, 1), "height": 1.0})
    pickups.sort(key=lambda p: p["x"])
    return {"version": 1, "level": n, "stage": stage, "finishX": length, "terrain": terrain, "pickups": pickups}


def dump(doc):
    """One pickup per line keeps the files short and easy to edit by hand."""
    pickups = doc.pop("pickups")
    head = json.dumps(doc, indent=1)[:-2]
    lines = ",\n  ".join(json.dumps(p) for p in pickups)
    return head + ',\n "pickups": [\n  ' + lines + "\n ]\n}\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    for n in range(1, LEVELS + 1):
        with open(os.path.join(OUT, "%02d.json" % n), "w") as f:
            f.write(dump(level(n)))


if __name__ == "__main__":
    main()
