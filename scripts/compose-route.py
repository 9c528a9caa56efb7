#!/usr/bin/env python3
"""Builds tests/app/game_route.txt, the keyboard route through the whole game: from the
main menu on a fresh save, Start, every level of every world with all of its
collectables, through each hub's gate, R-4's ending, and the bonus world's gate and
levels.

The route is put together from two kinds of pieces, in the order of ROUTE below:
  - a level: the level part of that level's own playthrough script (tests/app/*_run.txt),
    that is its events from the frame the level loads in its own run up to the frame its
    hub loads again, moved to the frame the level loads at in the route;
  - a hub walk: a hand-written stretch in tests/app/game_route_walks.txt, frames counted
    from the hub's arrival (or from the main menu's first frame), that takes the ball from
    where it arrives to the next entrance or gate.
The frames where scenes load are found by running the program headless (the run is
deterministic), so a level author who changes one level's script runs this again:

    scripts/compose-route.py            # writes tests/app/game_route.txt
    scripts/compose-route.py --check    # only says whether the committed route is current
    scripts/compose-route.py --partial /tmp/route.txt
        # while writing the walks: stops at the first walk not written yet, leaves the
        # route up to it in the file and says the frame it starts at, for
        # scripts/trace-ball.sh MainMenu /tmp/route.txt ...

It needs build/gravball and build/tests/seed_save (or GRAVBALL and SEED_SAVE naming them).
Per level it prints the frames the route spends there and the collectables of its own
script's run, and at the end the route's length.
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
APP = os.path.join(ROOT, "tests", "app")
GRAVBALL = os.environ.get("GRAVBALL", os.path.join(ROOT, "build", "gravball"))
SEED_SAVE = os.environ.get("SEED_SAVE", os.path.join(ROOT, "build", "tests", "seed_save"))
OUT = os.path.join(APP, "game_route.txt")
WALKS = os.path.join(APP, "game_route_walks.txt")
FPS = 60
# Frames run after the ball is back in the last hub at the end.
TAIL = 120


class Walk:
    def __init__(self, name):
        self.name = name


class Level:
    """A level played by its own script. `hub` and `seed` are how that script's own test
    runs it (the hub it starts in, the collectables seeded into the save). `delay` holds
    the level part back by that many frames after the load, for a level whose clocks must
    be in step with a ball that arrives later than in its own run."""

    def __init__(self, name, script, hub, seed=None, delay=0):
        self.name, self.script, self.hub, self.seed, self.delay = name, script, hub, seed, delay


ROUTE = [
    Walk("MainMenu: Start"),
    # A fresh save's Start loads G-1 itself; the ball comes a second later than through
    # the hub's entrance, so G-1 waits one round of its laser (3.5 s) to be in step.
    Level("G-1", "green_run.txt", "GreenOverWorld", delay=210),
    Walk("GreenOverWorld: G-1 to G-2"),
    Level("G-2", "g2_run.txt", "GreenOverWorld", 8),
    Walk("GreenOverWorld: G-2 to G-3"),
    Level("G-3", "g3_run.txt", "GreenOverWorld"),
    Walk("GreenOverWorld: G-3 to G-4"),
    Level("G-4", "g4_run.txt", "GreenOverWorld", 3),
    Walk("GreenOverWorld: G-4 to the World 2 gate"),
    Walk("BlueOverWorld: start to B-1"),
    Level("B-1", "b1_run.txt", "BlueOverWorld"),
    Walk("BlueOverWorld: B-1 to B-2"),
    Level("B-2", "b2_run.txt", "BlueOverWorld", 10),
    Walk("BlueOverWorld: B-2 to B-3"),
    Level("B-3", "b3_run.txt", "BlueOverWorld", 13),
    Walk("BlueOverWorld: B-3 to B-4"),
    Level("B-4", "b4_run.txt", "BlueOverWorld", 16),
    Walk("BlueOverWorld: B-4 to the World 3 gate"),
    Walk("PurpleOverWorld: start to P-1"),
    Level("P-1", "p1_run.txt", "PurpleOverWorld", 24),
    Walk("PurpleOverWorld: P-1 to P-2"),
    Level("P-2", "p2_run.txt", "PurpleOverWorld", 24),
    Walk("PurpleOverWorld: P-2 to P-4"),
    Level("P-4", "p4_run.txt", "PurpleOverWorld", 30),
    Walk("PurpleOverWorld: P-4 to P-3"),
    Level("P-3", "p3_run.txt", "PurpleOverWorld", 27),
    Walk("PurpleOverWorld: P-3 to the World 4 gate"),
    Walk("WhiteOverWorld: start to W-2"),
    Level("W-2", "w2_run.txt", "WhiteOverWorld", 46),
    Walk("WhiteOverWorld: W-2 to W-1"),
    Level("W-1", "w1_run.txt", "WhiteOverWorld", 46),
    Walk("WhiteOverWorld: W-1 to W-3"),
    Level("W-3", "w3_run.txt", "WhiteOverWorld", 46),
    Walk("WhiteOverWorld: W-3 to W-4"),
    Level("W-4", "w4_run.txt", "WhiteOverWorld", 46),
    Walk("WhiteOverWorld: W-4 to the World 5 gate"),
    Walk("RedOverWorld: start to R-1"),
    Level("R-1", "r1_run.txt", "RedOverWorld", 62),
    Walk("RedOverWorld: R-1 to R-3"),
    Level("R-3", "r3_run.txt", "RedOverWorld", 62),
    Walk("RedOverWorld: R-3 to R-2"),
    Level("R-2", "r2_run.txt", "RedOverWorld", 62),
    Walk("RedOverWorld: R-2 to R-4"),
    Level("R-4", "r4_run.txt", "RedOverWorld", 62),
    Walk("RedOverWorld: R-4 to the bonus gate"),
    Walk("StarOverWorld: start to S-1"),
    Level("S-1", "s1_run.txt", "StarOverWorld", 150),
    Walk("StarOverWorld: S-1 to S-3"),
    Level("S-3", "s3_run.txt", "StarOverWorld", 159),
    Walk("StarOverWorld: S-3 to S-2"),
    Level("S-2", "s2_run.txt", "StarOverWorld", 159),
    Walk("StarOverWorld: S-2 to S-4"),
    Level("S-4", "s4_run.txt", "StarOverWorld", 159),
]

HUBS = ("GreenOverWorld", "BlueOverWorld", "PurpleOverWorld", "WhiteOverWorld", "RedOverWorld", "StarOverWorld")
# The hub the route ends in.
LAST_HUB = "StarOverWorld"


def fail(message):
    sys.exit("compose-route: " + message)


def parse_script(path):
    """The events of an input script as (frame, text) pairs, text being the rest of the
    line ("down RightArrow"); comments and blank lines are dropped."""
    events = []
    with open(path) as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            frame, _, rest = line.partition(" ")
            if not frame.isdigit() or not rest:
                fail(f"{path}:{n}: not an input script line: {line}")
            events.append((int(frame), rest.strip()))
    return events


def held_before(events, frame):
    """Keys held at the start of `frame` (after every event of earlier frames)."""
    held = set()
    for f, text in events:
        if f >= frame:
            break
        kind, _, key = text.partition(" ")
        if kind == "down":
            held.add(key)
        elif kind == "up":
            held.discard(key)
    return held


def write_script(path, events):
    with open(path, "w") as f:
        for frame, text in sorted(events, key=lambda e: e[0]):
            f.write(f"{frame} {text}\n")


def run(scene, events, frames, seed=None, hub_for_seed=None):
    """Runs the events headless from `scene` on a fresh data folder; returns the scene
    loads [(name, first frame)], the placings (lines "You died") and stdout."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "script.txt")
        data = os.path.join(work, "data")
        write_script(script, events)
        if seed is not None:
            subprocess.run([SEED_SAVE, data, str(seed), "SeededNoHub"], check=True, capture_output=True)
        p = subprocess.run([GRAVBALL, "--headless", "--scene", scene, "--frames", str(frames), "--input", script,
                            "--data-dir", data], capture_output=True, text=True)
        if p.returncode != 0:
            fail(f"gravball exited {p.returncode} from {scene}:\n{p.stderr[-2000:]}")
        loads = [(m.group(1), int(m.group(2))) for m in re.finditer(r"^loaded (.+) at frame (\d+)$", p.stdout, re.M)]
        save_path = os.path.join(data, "gameSave1")
        save = open(save_path, "rb").read().decode("latin-1") if os.path.exists(save_path) else ""
        return loads, p.stderr.count("You died"), save


def level_gems(level):
    """The unique ids of the collectables in a level's scenes (the level and its segments)."""
    ids = []
    for name in os.listdir(os.path.join(ROOT, "assets", "scenes")):
        if re.fullmatch(re.escape(level) + r"(-[0-9]+)?\.json", name):
            text = open(os.path.join(ROOT, "assets", "scenes", name)).read()
            ids += re.findall(r'"template": "collectable"[^\n]*\n?[^\n]*"uniqueId": "([^"]+)"', text)
    return ids


def own_run(level):
    """The level's own playthrough: its events, the frame the level loads at and the
    frame the hub loads at again, and the scene loads in between as offsets."""
    path = os.path.join(APP, level.script)
    events = parse_script(path)
    # Long enough past the last press for a level end that passes through the ending (24 s).
    loads, _, _ = run(level.hub, events, events[-1][0] + 2400, level.seed)
    start = next((f for name, f in loads if name == level.name), None)
    if start is None:
        fail(f"{level.script} never loads {level.name} from {level.hub}: {loads}")
    back = next((f for name, f in loads if name == level.hub and f > start), None)
    if back is None:
        fail(f"{level.script} never comes back to {level.hub}: {loads}")
    inside = [(name, f - start) for name, f in loads if start <= f < back]
    return events, start, back, inside


def read_walks():
    walks, name = {}, None
    with open(WALKS) as f:
        for n, line in enumerate(f, 1):
            if line.startswith("== "):
                name = line[3:].strip()
                walks[name] = []
                continue
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            if name is None:
                fail(f"{WALKS}:{n}: an event before the first '== walk name' line")
            if text.startswith("from "):
                walks[name].append(("from", text[5:].strip()))
                continue
            frame, _, rest = text.partition(" ")
            if not frame.isdigit() or not rest:
                fail(f"{WALKS}:{n}: not an input script line: {text}")
            walks[name].append((int(frame), rest.strip()))
    return walks


NUDGES = (0, 1, -1, 2, -2)


def play_level(level, route, load, events, start, back, inside, nudge, only_route=False):
    """Appends the level part to the route, `nudge` frames off its load (plus the level's
    delay), and plays it. Returns (route, frame the hub is back, shift of the level's
    frames), or a string saying what went wrong."""
    anchor = load + level.delay + nudge
    shift = anchor - start
    # The walk's keys let go at the load; the keys that the level's own run held when it
    # loaded are pressed when its part begins.
    held = held_before(route, load)
    route = [(f, t) for f, t in route if f < load]
    # A level held back waits with the ball already in it: keys that its own run held
    # through the trip in (when no ball was there to feel them) are not pressed then.
    want = set() if level.delay else held_before(events, start)
    for key in sorted(held - want):
        route.append((load, "up " + key))
    for key in sorted(want - held):
        route.append((anchor, "down " + key))
    for f, t in events:
        if start <= f < back:
            route.append((f + shift, t))
    if only_route:
        return route
    loads, placings, save = run("MainMenu", route, anchor + (back - start) + 600)
    after = [(name, f - anchor) for name, f in loads if f > load]
    # One placing of the ball per scene arrival (the first one in G-1 too): any more is a death.
    if placings != len(loads):
        return f"the ball died: {placings} placings for {len(loads)} scene arrivals; loads after it {after}"
    missing = [g for g in level_gems(level.name) if g not in save]
    if missing:
        return f"misses the collectables {missing}; loads after it {after}"
    home = next(((n, f) for n, f in after if n == level.hub), None)
    if home is None:
        return f"does not come back to {level.hub}: {after} (frames from the level's load)"
    got = [(name, f) for name, f in after if f < home[1]]
    if got != inside[1:]:
        print(f"  {level.name}: its scenes load at {got} in the route, {inside[1:]} in its own run (frames "
              f"from the level's part)")
    base = home[1] + anchor
    route = [(f, t) for f, t in route if f < base]
    for key in sorted(held_before(route, base)):
        route.append((base, "up " + key))
    return route, base, shift


def main():
    args = sys.argv[1:]
    check = "--check" in args
    # --partial FILE: stop at the first walk not written yet and leave the route so far in FILE.
    partial = args[args.index("--partial") + 1] if "--partial" in args else None
    walks = read_walks()
    route = []  # (frame, text), absolute
    sections = []  # (first frame, title) for the comments of the composed file
    base = 0  # first frame of the scene the next walk plays in
    scene = "MainMenu"  # that scene
    summary = []
    own_cache = {}

    def own(level):
        if level.script not in own_cache:
            own_cache[level.script] = own_run(level)
        return own_cache[level.script]
    for step in ROUTE:
        if isinstance(step, Walk):
            hub = step.name.split(":")[0]
            if hub != scene:
                # The last walk went through a gate: this one starts when the next hub arrives.
                loads, _, _ = run("MainMenu", route, base + 2000)
                arrival = next((f for name, f in loads if name == hub and f > base), None)
                if arrival is None:
                    if partial:
                        write_script(partial, route)
                    fail(f"the route does not reach {hub} within 2000 frames of frame {base}; loads: {loads}")
                route = [(f, t) for f, t in route if f < arrival]
                for key in sorted(held_before(route, arrival)):
                    route.append((arrival, "up " + key))
                base, scene = arrival, hub
            if step.name not in walks:
                if partial:
                    # Writing the walks one at a time: the route so far, for tracing the next.
                    write_script(partial, route)
                    print(f"no walk '{step.name}' yet: the route so far is in {partial}; "
                          f"the walk starts at frame {base}")
                    return
                fail(f"no walk '{step.name}' in {WALKS}")
            sections.append((base, f"walk: {step.name}"))
            walk = []  # frames from the walk's start
            for frame, text in walks[step.name]:
                if frame == "from":
                    # The hub part of a level's own script: its events before the level loads.
                    level = next(s for s in ROUTE if isinstance(s, Level) and s.script == text)
                    events, start, _, _ = own(level)
                    walk += [(f, t) for f, t in events if f < start]
                    walk += [(start, "up " + key) for key in sorted(held_before(events, start))]
                else:
                    walk.append((frame, text))
            before_walk = (route, base)
            route = route + [(base + f, t) for f, t in walk]
            continue

        level = step
        events, start, back, inside = own(level)
        # The physics steps (0.02 s) fall on the frames (1/60 s) in a pattern that repeats
        # every 6 frames, and a level plays as in its own run only if it loads at the same
        # point of that pattern; a tight level needs it. If the walk to it as written does
        # not give that, the walk waits a few frames before it starts. The engine's timed
        # waits can also come a frame off late in a long run, so the level part is tried a
        # frame or two later or earlier too.
        problems = []
        first_load = None
        for wait in range(12):
            if wait and first_load is not None and (first_load + wait - start) % 6 and wait < 6:
                continue  # the pattern's right point first; the others after
            route_w = before_walk[0] + [(before_walk[1] + wait + f, t) for f, t in walk]
            loads, _, _ = run("MainMenu", route_w, base + wait + 4000)
            load = next((f for name, f in loads if name == level.name and f > base), None)
            if load is None:
                problems.append(f"waiting {wait}: the route does not reach {level.name}; loads {loads[-4:]}")
                continue
            first_load = load if first_load is None else first_load
            for nudge in NUDGES:
                played = play_level(level, route_w, load, events, start, back, inside, nudge)
                if isinstance(played, str):
                    problems.append(f"waiting {wait}, moved {nudge:+d}: {played}")
                    continue
                break
            else:
                continue
            break
        else:
            if partial:
                write_script(partial, route)
            fail(f"{level.name} does not play through in the route:\n  " + "\n  ".join(problems))
        route, base, shift = played
        if wait:
            sections.append((before_walk[1], f"(the walk waits {wait} frames at its start)"))
        scene = level.hub
        sections.append((load, f"{level.name}: {level.script}'s frames {start}-{back - 1}, moved by {shift:+d}"))
        gems = len(level_gems(level.name))
        summary.append((level.name, load, base, gems))
        print(f"{level.name}: loads at {load}, back in {level.hub} at {base}: {(base - load) / FPS:.1f} s, "
              f"{gems} collectables", flush=True)

    frames = base + TAIL
    loads, placings, save = run("MainMenu", route, frames)
    missing = [g for step in ROUTE if isinstance(step, Level) for g in level_gems(step.name) if g not in save]
    if placings != len(loads) or missing or not loads or loads[-1][0] != LAST_HUB:
        fail(f"the whole route fails: {placings} placings for {len(loads)} arrivals, missing {missing}, "
             f"loads {loads}")
    route.sort(key=lambda e: e[0])
    lines = [
        "# The whole game from the keyboard: from the main menu on a fresh data folder, Start,",
        "# every level of the five worlds with all of its collectables and each hub's gate, the",
        "# ending, and the bonus world's levels. Composed by scripts/compose-route.py from the",
        "# levels' own playthrough",
        "# scripts and the hub walks of tests/app/game_route_walks.txt; do not edit it by hand,",
        "# change those and run the composer again. Played by:",
        f"#   gravball --headless --scene MainMenu --frames {frames} --input tests/app/game_route.txt",
        f"# ({frames} frames, {frames / FPS / 60:.1f} minutes at 1/60 s a frame).",
        f"# frames: {frames}",
    ]
    starts = sorted(sections)
    si = 0
    for frame, text in route:
        while si < len(starts) and starts[si][0] <= frame:
            lines.append("")
            lines.append(f"# {starts[si][1]} (from frame {starts[si][0]})")
            si += 1
        lines.append(f"{frame} {text}")
    composed = "\n".join(lines) + "\n"
    if check:
        current = open(OUT).read() if os.path.exists(OUT) else ""
        if current != composed:
            fail(f"{OUT} is not what the levels' scripts and the walks make now: run {sys.argv[0]}")
        print(f"{OUT} is current")
        return
    with open(OUT, "w") as f:
        f.write(composed)
    last = loads[-1][0] if loads else "nothing"
    print(f"wrote {OUT}: {frames} frames ({frames / FPS:.1f} s), {len(loads)} loads, last {last}, "
          f"{placings} placings")


if __name__ == "__main__":
    main()
