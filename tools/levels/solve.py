#!/usr/bin/env python3
"""Turns the solution plans (content/solutions/plans/level-NN.json) into the replays that
prove the levels (content/solutions/level-NN.json), by playing each plan headless with
--record, and says how each run ended. Usage, from the repository root:

    python3 tools/levels/solve.py [--game build/release/roach-relay] [N ...]
"""
import argparse
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor


def solve(game, n, root):
    plan = os.path.join(root, "content", "solutions", "plans", f"level-{n:02d}.json")
    out = os.path.join(root, "content", "solutions", f"level-{n:02d}.json")
    work = tempfile.mkdtemp(prefix=f"roach-solve-{n:02d}-")
    report = os.path.join(work, "report.json")
    try:
        # A fresh data dir: the replay is played back for a new player too.
        subprocess.run([game, "--headless", "--level", str(n), "--plan", plan, "--record", out,
                        "--report", report, "--frames", "3000", "--data-dir", os.path.join(work, "data")],
                       check=False, capture_output=True)
        with open(report) as f:
            r = json.load(f)
        return n, r["outcome"], r["time"]
    except (OSError, ValueError, KeyError) as e:
        return n, f"failed ({e})", 0.0
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default="build/release/roach-relay")
    ap.add_argument("levels", nargs="*", type=int)
    a = ap.parse_args()
    root = os.path.join(os.path.dirname(__file__), "..", "..")
    numbers = a.levels or sorted(int(os.path.basename(p)[6:8]) for p in
                                 glob.glob(os.path.join(root, "content", "solutions", "plans", "level-*.json")))
    total, bad = 0.0, []
    with ThreadPoolExecutor(max_workers=6) as pool:
        for n, outcome, t in pool.map(lambda n: solve(a.game, n, root), numbers):
            print(f"level {n:2d}: {outcome} at {t:.2f} s")
            total += t
            if outcome != "win":
                bad.append(n)
    print(f"sum {total:.2f} s; not won: {bad or 'none'}")
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
