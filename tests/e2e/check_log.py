#!/usr/bin/env python3
"""Checks one end-to-end scenario from what it left in its folder.

  check_log.py SCENARIO FOLDER [--figures FILE]

The folder holds game.log (the practice game's JSON lines; one segment per
game process, each opening with a "start" record and timed from that
process's start), watch.txt (TarnbyRemote watch: status line, pointer,
presses, sync marks; every line opens with GetTickCount64) and remote.txt
(TarnbyRemote start/pause/ctrl, same clock). Prints what it checked and the
figures of the run; exits 1 when a check failed.

Two clocks meet here. The game stamps its records with its own
GetTickCount64 minus its start; TarnbyRemote prints GetTickCount64 itself.
Every two seconds the watch posts a key message with a code of its own
(65536 + a running number) to the game's page and prints the tick it read
just before posting; the game logs it as key_down with its time. tick - t is
then at most the game's start on the remote's clock (the game can only see
the key after it was posted), so the largest of those values is the offset
that turns game times into remote ticks; their spread shows how good it is.
"""
import json
import re
import statistics
import sys
from pathlib import Path

import window_changes

sys.path.insert(0, str(Path(__file__).resolve().parent.parent.parent / "scripts"))
from page_size import page_size  # noqa: E402

GAME_W, GAME_H = 800, 600  # the game's area inside the page; Tarnby has no business elsewhere
PAGE_W, PAGE_H = page_size()
CUE = (357, 42)
PAUSE_LIMIT_MS = 150  # no click later than this after a pause
# Presses on nothing that no change of the game explains: 0 of 118,812 clicks in 150 runs.
# A little room stays for a game that drew its change late on a loaded machine.
MAX_UNEXPLAINED_SHARE = 0.02
# Tarnby waits at least this long after a step's clicks before it copies the screen again
# (the base delay plus 500 ms), so a shorter gap between two clicks lies inside one step.
STEP_GAP_MS = 500
# Buttons after which the same step goes on to click the cards of its first screen copy.
PRESS_THEN_SEARCH = ("button:First Class", "button:Jet Wash")
SYNC_KEY_BASE = 0x10000
ZOOM_STATUS = "Zoom not 100 %"
# A status shown when the page changed may stand until Tarnby's next look at the page.
STATUS_SETTLE_MS = 2000
# A break's countdown with Duration 1 (0.5 to 1.5 s); the card slot texts ("3:16") differ.
COUNTDOWN = re.compile(r"^0:0\d$")

# The practice game's hit areas (left, top, width, height in game pixels) of the buttons
# Tarnby presses on each screen, by the first part of the screen name the click records
# carry. Tarnby presses a random pixel of a button, edges included, so a press the game
# answers with "nothing" this close to one of them missed it by a pixel or two (a scale
# or a page corner read wrong). The colour scan's stale presses (on a card just played, a
# banner that came up mid-burst) land in rows 120..423, well away from every area here.
HIT_AREAS = {
    "title": {"Play": (380, 543, 40, 17)},
    "continue": {"Continue": (446, 384, 86, 20)},
    "ok": {"Ok": (384, 356, 33, 28)},
    "back-to-game": {"back to game": (328, 74, 182, 38)},
    "map": {"next city": (723, 366, 13, 13)},
    "intro": {"Play": (468, 537, 73, 31)},
    "board": {"End Game": (107, 487, 45, 40), "First Class": (560, 472, 47, 45),
              "Jet Wash": (643, 472, 47, 45), "draw pile": (276, 445, 70, 94)},
    "end": {"Replay": (344, 536, 95, 27), "Back to map": (484, 539, 134, 21),
            "Continue": (489, 536, 124, 27)},
}
NEAR_MISS = 3  # game pixels


class Segment:
    """The records of one practice game process."""

    def __init__(self, events):
        self.events = events
        self.offset = None  # remote tick = t + offset
        self.spread = None

    def of(self, *kinds):
        return [e for e in self.events if e.get("ev") in kinds]

    @property
    def clicks(self):
        return self.of("click")

    def tick(self, t):
        return None if self.offset is None else t + self.offset


class Run:
    def __init__(self, name, folder):
        self.name = name
        self.folder = Path(folder)
        self.failures = []
        self.figures = {}
        self.segments = self._read_game(self.folder / "game.log")
        self.watch = self._read_lines(self.folder / "watch.txt")
        self.remote = self._read_lines(self.folder / "remote.txt")
        self._sync_clocks()

    # ---- reading ------------------------------------------------------------------------

    @staticmethod
    def _read_game(path):
        segments, current = [], None
        if not path.exists():
            return segments
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            line = line.strip()
            if not line.startswith("{"):
                continue
            try:
                e = json.loads(line)
            except json.JSONDecodeError:
                continue
            # A process's first records ("screen" may come before "start") share its clock;
            # a new process begins when the time runs backwards.
            if current is None or (e.get("t", 0) < current[-1].get("t", 0) - 5):
                current = []
                segments.append(current)
            current.append(e)
        return [Segment(s) for s in segments]

    @staticmethod
    def _read_lines(path):
        rows = []
        if not path.exists():
            return rows
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            parts = line.rstrip("\r").split(" ", 2)
            if len(parts) >= 2 and parts[0].isdigit():
                rows.append((int(parts[0]), parts[1], parts[2] if len(parts) > 2 else ""))
        return rows

    def _sync_clocks(self):
        syncs = {int(rest): tick for tick, kind, rest in self.watch if kind == "sync"}
        for seg in self.segments:
            pairs = [syncs[e["vk"]] - e["t"] for e in seg.of("key_down")
                     if e.get("vk", 0) >= SYNC_KEY_BASE and e["vk"] in syncs]
            if pairs:
                seg.offset = max(pairs)
                seg.spread = max(pairs) - min(pairs)

    # ---- the remote's records -----------------------------------------------------------

    def lines(self, kind):
        return [(tick, rest) for tick, k, rest in self.watch if k == kind]

    def statuses(self):
        return self.lines("status")

    def presses(self):
        return [(tick, tuple(map(int, rest.split()[:2]))) for tick, rest in self.lines("press")]

    def commands(self, kind):
        return [tick for tick, k, _ in self.remote if k == kind]

    def commands_with_text(self, kind):
        return [(tick, rest) for tick, k, rest in self.remote if k == kind]

    # ---- verdicts -----------------------------------------------------------------------

    def expect(self, ok, what, detail=""):
        print(("  ok    " if ok else "  FAIL  ") + what + (f" ({detail})" if detail else ""))
        if not ok:
            self.failures.append(what)
        return ok

    def figure(self, name, value, text=None):
        self.figures[name] = value
        print(f"  figure {name}: {text if text is not None else value}")

    def all_events(self, *kinds):
        return [e for s in self.segments for e in s.of(*kinds)]


# ---- checks shared by every scenario --------------------------------------------------------


def grace_after(seg, actions):
    """(from, to) remote ticks for each of the game's scripted `actions`: from its start
    until 1.5 s after it was done (a busy machine can take seconds to close a window)."""
    if seg is None or seg.offset is None:
        return []
    return [(seg.tick(c["t"]), seg.tick(c.get("done_t", c["t"])) + 1500)
            for c in window_changes.changes(seg.events) if c["action"] in actions]


def check_common(run, outside_grace=(), need_hook=False):
    """Clicks stay in the game's area; misses are counted. A press outside the page is
    tolerated when it was sent while the page was still under it (window_changes.py), or
    reported within outside_grace: (from, to) remote ticks after a change of the window
    (a step that was already running when the window went away). need_hook: the
    scenario's verdict counts on the watch having seen every press."""
    run.expect(len(run.segments) > 0, "the practice game wrote its log")
    run.expect(any(k == "end" for _, k, _ in run.watch), "the watch ran to its end")
    errors = run.all_events("error")
    run.expect(not errors, "the practice game logged no error", json.dumps(errors[:2]))
    run.expect(
        all(s.of("summary") for s in run.segments),
        "every practice game process ended with its summary",
    )
    clicks = run.all_events("click")
    # A click is judged by its press: that is where Tarnby aimed. Wine may report the
    # release where the pointer was put back, off the page on a loaded machine; such a
    # click is a split, counted below with the others.
    outside_area = [c for c in clicks if not (0 <= c["x"] < GAME_W and 0 <= c["y"] < GAME_H)]
    run.expect(not outside_area, "every click is pressed inside the game's area of the page",
               json.dumps(outside_area[:3]))
    released_outside = [c for c in clicks if "up" in c
                        and not (0 <= c["up"][0] < GAME_W and 0 <= c["up"][1] < GAME_H)]
    run.figure("released_outside", len(released_outside))
    toolbar = run.all_events("toolbar_click")
    run.expect(not toolbar, "no click on the browser's toolbar", json.dumps(toolbar[:3]))
    desktop = []
    tolerated = []
    for seg in run.segments:
        steps = window_changes.changes(seg.events)
        for e in seg.of("desktop_press"):
            tick = seg.tick(e["t"])
            if window_changes.sent_in_flight(e, steps) or (
                    tick is not None and any(a <= tick <= b for a, b in outside_grace)):
                tolerated.append(e)
            else:
                desktop.append(e)
    run.expect(not desktop, "no press anywhere outside the page area", json.dumps(desktop[:3]))
    if tolerated:
        print(f"  note  {len(tolerated)} press(es) outside the page right after the window went "
              f"away, from a step already under way: {json.dumps(tolerated[:3])}")
    run.figure("presses_outside_page", len(desktop) + len(tolerated))
    nothing = sum(1 for c in clicks if c["hit"] == "nothing")
    split = sum(1 for c in clicks if c["hit"].startswith("split:"))
    run.figure("clicks", len(clicks))
    run.figure("nothing", nothing)
    run.figure("split", split)
    # The colour scan clicks every candidate of one screen copy, so a step's later presses
    # land on nothing once an earlier one changed the game: a card just played, a banner
    # that came up mid-burst. How many depends on the luck of the deal, so only the
    # presses on nothing that no such change explains count against Tarnby.
    unexplained = [c for seg in run.segments for c in unexplained_misses(seg.events)]
    run.figure("nothing_unexplained", len(unexplained))
    if len(clicks) >= 50:
        run.expect(len(unexplained) <= MAX_UNEXPLAINED_SHARE * len(clicks),
                   "a click on nothing only after the game changed under its step",
                   f"{len(unexplained)} of {len(clicks)} unexplained; {nothing} on nothing in "
                   f"all; first {json.dumps(unexplained[:2])}")
    # A click whose press and release reach the game at two places does nothing;
    # the pointer is put back through the input stream so that this stays rare.
    if len(clicks) >= 50:
        run.expect(split <= 0.05 * len(clicks), "press and release reach the game at one point",
                   f"{split} of {len(clicks)} split, {100 * split / len(clicks):.1f}%")
    # The watch's low-level hook is the test's own eye: Wine drops a hooked event when
    # the hook's process answers too late, which a loaded machine makes happen (434 of
    # 438 once; 295 of 322 at a load average of 17). Only where a verdict counts on
    # every press (the pauses) must it have seen them all; elsewhere it is a figure.
    hooked = len(run.presses())
    run.figure("hook_missed", max(0, len(clicks) - hooked))
    if need_hook:
        run.expect(hooked >= 0.99 * len(clicks),
                   "the watch's mouse hook saw the clicks the game got",
                   f"hook {hooked}, game {len(clicks)}")
    for i, seg in enumerate(run.segments):
        if seg.offset is not None:
            print(f"  clock game process {i + 1}: remote tick = t + {seg.offset} "
                  f"(pairs agree within {seg.spread} ms)")


def changes_game(hit):
    """True when a click with this hit changed what the game shows."""
    return not (hit == "nothing" or hit == "card:closed" or hit.startswith("card:no-match")
                or hit.startswith("split:"))


def unexplained_misses(events):
    """The clicks on "nothing" of one game process that nothing explains: no click earlier
    in the same step changed the game, and no screen came up since the step's first
    click. A step is a run of clicks less than STEP_GAP_MS apart, carried on past a First
    Class or Jet Wash press, after which the step searches its first screen copy."""
    misses, last_t, last_hit, changed = [], None, "", False
    for e in events:
        kind = e.get("ev")
        if kind == "screen" and last_t is not None:
            changed = True
        elif kind == "click":
            if last_t is None or (e["t"] - last_t >= STEP_GAP_MS
                                  and press_hit_of(last_hit) not in PRESS_THEN_SEARCH):
                changed = False
            if e["hit"] == "nothing" and not changed:
                misses.append(e)
            changed = changed or changes_game(e["hit"])
            last_t, last_hit = e["t"], e["hit"]
    return misses


def press_hit_of(hit):
    return hit[len("split:"):].split("|")[0] if hit.startswith("split:") else hit


def press_hit(click):
    """What the press of a click hit: the click's hit, or for a split click (press and
    release on two targets) the part before the release's."""
    return press_hit_of(click["hit"])


def near_miss(click):
    """The hit area of the click's screen whose edge its press missed by NEAR_MISS game
    pixels or fewer, or None. Only a press on "nothing" can miss that way."""
    if press_hit(click) != "nothing":
        return None
    x, y = click["x"], click["y"]
    for name, (left, top, width, height) in HIT_AREAS.get(click.get("screen", "").split(":")[0],
                                                          {}).items():
        dx = max(left - x, 0, x - (left + width - 1))
        dy = max(top - y, 0, y - (top + height - 1))
        if 0 < max(dx, dy) <= NEAR_MISS:
            return name
    return None


def straddled_edge(click, dpi):
    """For a press on a button of HIT_AREAS at `dpi`: the button when the press's screen
    pixel (`px`, relative to the page area) lies only partly inside it, else None. The
    practice game counts the game pixel under the pixel's centre; a browser that takes the
    pixel's corner, or rounds the other way, may put such a press beside the button."""
    if "px" not in click or press_hit(click) == "nothing":
        return None
    x, y = click["x"], click["y"]
    for name, (left, top, width, height) in HIT_AREAS.get(click.get("screen", "").split(":")[0],
                                                          {}).items():
        if not (left <= x < left + width and top <= y < top + height):
            continue
        # Screen pixel p covers game pixels [p, p + 1) * 96 / dpi.
        inside = all(lo * dpi <= p * 96 and (p + 1) * 96 <= (lo + size) * dpi
                     for p, lo, size in ((click["px"][0], left, width),
                                         (click["px"][1], top, height)))
        return None if inside else name
    return None


def first(items, pred=lambda _: True):
    return next((x for x in items if pred(x)), None)


def screen_flow(events):
    """Screens in the order shown, repeats and loading screens dropped."""
    names = []
    for e in events:
        if e.get("ev") == "screen" and e["name"] != "loading":
            base = e["name"].split(":")[0]
            if not names or names[-1] != base:
                names.append(base)
    return names


def is_subsequence(needle, hay):
    it = iter(hay)
    return all(any(x == y for y in it) for x in needle)


# ---- scenarios ------------------------------------------------------------------------------


def world_class(run):
    """Speed 100, World Class on, from the title: resize, start cue, the whole flow, levels."""
    check_common(run)
    seg = run.segments[0]
    windows = seg.of("window")
    run.expect(bool(windows) and windows[0]["page"][2:] == [900, 640],
               "the page area starts at the wrong size (900 x 640)")
    resized = first(windows, lambda w: w["page"][2:] == [PAGE_W, PAGE_H])
    run.expect(resized is not None, f"Tarnby resized the page area to {PAGE_W} x {PAGE_H}")
    run.expect(any(s == "Resizing browser" for _, s in run.statuses()),
               "the status line said \"Resizing browser\"")
    clicks = seg.clicks
    if resized and clicks:
        run.expect(clicks[0]["t"] >= resized["t"], "the first click came after the resize",
                   f"resize at {resized['t']} ms, first click at {clicks[0]['t']} ms")
    # The start cue: the pointer goes to the cue point before anything is clicked.
    presses = run.presses()
    if resized and presses:
        cue = (resized["page"][0] + CUE[0], resized["page"][1] + CUE[1])
        seen = [t for t, rest in run.lines("cursor") + run.lines("move")
                if tuple(map(int, rest.split()[:2])) == cue]
        first_press = presses[0][0]
        run.expect(bool(seen) and min(seen) <= first_press,
                   "the start cue put the pointer on (357, 42) of the page before the first click",
                   f"cue at {min(seen) if seen else None}, first press at {first_press}")
    # Title -> map -> level -> cards -> end of level, with the clicks that lead there.
    flow = screen_flow(seg.events)
    run.expect(is_subsequence(["title", "map", "intro", "board", "end"], flow),
               "play went title -> map -> level card -> board -> end of level",
               " -> ".join(flow[:12]))
    hits = [c["hit"] for c in clicks]
    run.expect("button:Play" in hits and any(h.startswith("level:") for h in hits)
               and any(h.startswith("card:") and "no-match" not in h and "closed" not in h
                       for h in hits),
               "Tarnby pressed Play, chose a level on the map and played cards")
    ends = seg.of("level_end")
    summary = (seg.of("summary") or [{}])[-1]
    minutes = summary.get("seconds", 0) / 60.0
    # The time that counts is the time of play: from Start to the end of the run.
    start = first(run.commands("start"))
    if start is not None and seg.offset is not None and summary:
        minutes = (seg.tick(summary["t"]) - start) / 60000.0
    # Two at the least (about three in the two minutes; the figure below is what counts).
    run.expect(len(ends) >= 2, "levels finished one after another", f"{len(ends)} levels")
    if minutes > 0:
        run.figure("levels_per_minute", round(len(ends) / minutes, 2),
                   f"{len(ends) / minutes:.2f} ({len(ends)} levels in {minutes:.1f} min of play)")
    # World Class: the first finish of a level chosen on the map is replayed with 8 left
    # (nine-replays follows the count to its end). A three-star win puts the marker on the
    # next board, after which Tarnby goes back to the map ("3 stars?") and chooses again.
    texts = [s for _, s in run.statuses()]
    counted = [s for s in texts if s.startswith("Replays left: ") or s in ("Back to map",
                                                                          "3 stars?")]
    run.expect(counted[:1] == ["Replays left: 8"],
               "the first finish was replayed (\"Replays left: 8\")", " / ".join(counted))
    # Going back to the map within this run needs a three-star win ("3 stars?") or ten
    # finishes, which depends on the deal and the machine's pace; the nine-replays scenario
    # checks that path for certain, so here it is reported, not required.
    back = [i for i, s in enumerate(texts) if s in ("Back to map", "3 stars?")]
    trail = " / ".join(t for t in texts if t in ("Replays left: 8", "Back to map", "3 stars?",
                                                  "Random level", "> Next city >"))
    if back:
        run.expect("Random level" in texts[back[0]:] or "> Next city >" in texts[back[0]:],
                   "back on the map, the next level was chosen", trail)
    else:
        print(f"  note  no three-star win or tenth finish in this run, so no way back to the map ({trail})")
    level_clicks = [c for c in clicks if c["hit"].startswith("level:")]
    run.figure("levels_chosen_on_map", len(level_clicks), ", ".join(c["hit"] for c in level_clicks))
    run.figure("replays", sum(1 for c in clicks if c["hit"] == "button:Replay"))


def nine_replays(run):
    """World Class on: nine replays, then back to the map and a level at random. Each finish
    is a fresh practice game opened on the end of a level; Tarnby keeps its count."""
    check_common(run)
    texts = [s for _, s in run.statuses() if s]
    counted = [s for s in texts if s.startswith("Replays left: ") or s in ("Back to map",
                                                                          "3 stars?")]
    want = [f"Replays left: {n}" for n in range(8, -1, -1)] + ["Back to map"]
    run.expect(counted[:10] == want, "nine replays counted down 8..0, then \"Back to map\"",
               " / ".join(counted[:11]))
    hits = [c["hit"] for c in run.all_events("click")]
    buttons = [h for h in hits if h.startswith("button:")]
    run.expect(buttons[:10] == ["button:Replay"] * 9 + ["button:Continue"],
               "nine Replay presses, then the map button", " / ".join(buttons[:11]))
    after = texts[texts.index("Back to map"):] if "Back to map" in texts else []
    run.expect("Random level" in after, "on the map a level was chosen at random")
    last = run.segments[-1] if run.segments else None
    chose = last is not None and any(c["hit"].startswith("level:") for c in last.clicks)
    run.expect(chose, "the chosen level was clicked on the map")


def replays_only(run):
    """World Class off: every finish is replayed; on the map nothing is chosen."""
    check_common(run)
    run.expect(len(run.segments) == 2, "two practice game processes (a board, then the title)",
               f"{len(run.segments)}")
    if len(run.segments) < 2:
        return
    board, title = run.segments
    texts = [s for _, s in run.statuses()]
    # Each finish is followed by a Replay press (the first press is the one on the end of
    # a level that the game opened with).
    ends = board.of("level_end")
    buttons = [c for c in board.clicks if c["hit"].startswith("button:")
               and c["hit"] != "button:End Game"]
    followed = [first(buttons, lambda c: c["t"] >= e["t"]) for e in ends]
    replays = [c for c in buttons if c["hit"] == "button:Replay"]
    run.expect(len(ends) >= 1 and all(c is not None and c["hit"] == "button:Replay"
                                      for c in followed) and len(replays) >= 2,
               "every finished level was replayed",
               f"{len(ends)} finishes, {len(replays)} replays")
    run.expect(not any(c["hit"].startswith("button:Continue") for c in board.clicks),
               "never back to the map")
    run.expect("Replay button only" in texts and not any(s.startswith("Replays left") for s in texts),
               "the status said \"Replay button only\", never \"Replays left\"")
    shown = first(title.of("screen"), lambda e: e["name"].startswith("map"))
    run.expect(shown is not None, "the second game went from the title to the map")
    if shown is None:
        return
    on_map = [c for c in title.clicks if c["t"] >= shown["t"]]
    end = (title.of("summary") or [{"t": shown["t"]}])[-1]["t"]
    run.expect(not on_map, "no click on the map", json.dumps(on_map[:3]))
    run.expect(end - shown["t"] >= 5000, "the map stayed for 5 s or more",
               f"{(end - shown['t']) / 1000:.1f} s")
    run.expect("Which level?" in texts, "the status said \"Which level?\"")


def pause(run):
    """Pause from the menu and by Ctrl: no click later than PAUSE_LIMIT_MS after it."""
    check_common(run, need_hook=True)
    seg = run.segments[0]
    presses = [t for t, _ in run.presses()]
    starts = run.commands("start")
    statuses = run.statuses()
    pauses = [(t, "menu") for t in run.commands("pause")] + [(t, "Ctrl") for t in run.commands("ctrl-down")]
    pauses.sort()
    run.expect(len(pauses) >= 4, "menu and Ctrl pauses were made", f"{len(pauses)}")
    latencies, shown, gaps, game_late = [], [], [], []
    for when, how in pauses:
        resume = first(starts, lambda s: s > when) or float("inf")
        before = [t for t in presses if t < when]
        after = [t for t in presses if when <= t < resume]
        late = [t - when for t in after if t - when > PAUSE_LIMIT_MS]
        # The game's own record of the clicks, on the remote's clock: these are the times
        # the game handled them, so presses made just before the pause may show after it.
        game_after = [seg.tick(c["t"]) - when for c in seg.clicks
                      if seg.offset is not None and when <= seg.tick(c["t"]) < resume]
        paused = first(statuses, lambda s: s[0] >= when and s[1] == "Paused")
        stayed = paused is not None and not any(
            s[0] > paused[0] and s[0] < resume for s in statuses)
        last = max(after) - when if after else None
        latencies.append(last if last is not None else 0)
        game_late.append(max(game_after) if game_after else 0)
        if paused:
            shown.append(paused[0] - when)
        gap = when - before[-1] if before else None
        if gap is not None:
            gaps.append(gap)
        note = first(run.commands_with_text("note"), lambda n: 0 <= n[0] - when < 200)
        how_made = note[1].split(",")[0].split(" ", 1)[-1] if note else "timed"
        # Presses the hook saw before the pause that the game had not handled yet were in
        # flight: on a loaded machine the game may handle them well after the pause (220 ms
        # once at a load average of 17). Any later click beyond those is Tarnby's.
        handled_before = sum(1 for c in seg.clicks
                             if seg.offset is not None and seg.tick(c["t"]) < when)
        in_flight = max(0, len(before) - handled_before)
        unexplained = sorted(game_after)[in_flight:]
        run.expect(not late and all(d <= PAUSE_LIMIT_MS + 40 for d in unexplained),
                   f"{how} pause at {when} ({how_made}): no click later than {PAUSE_LIMIT_MS} ms "
                   "after it",
                   f"presses after it: {len(after)}"
                   f"{', the last +' + str(last) + ' ms' if last is not None else ''}; "
                   f"previous press {gap} ms before; the game handled "
                   f"{len(game_after)} click(s) after it, the last +{game_late[-1]} ms, "
                   f"{in_flight} in flight at the pause")
        run.expect(stayed, f"{how} pause at {when}: \"Paused\" shown and kept until Start",
                   f"after {paused[0] - when} ms" if paused else "never")
        if resume != float("inf"):
            run.expect(any(resume <= t < resume + 6000 for t in presses),
                       f"play resumed after Start at {resume}")
    ctrl = seg.of("key_down")
    run.expect(any(e["vk"] == 17 for e in ctrl),
               "the practice game had the keyboard focus when Ctrl went down (it logged the key)")
    focus = seg.of("focus")
    run.expect(bool(focus) and all(f.get("foreground") and f.get("focus") for f in focus),
               "the practice game took the focus each time it was asked", json.dumps(focus))
    if latencies:
        run.figure("pause_latency_max_ms", max(latencies),
                   f"last press after a pause: max {max(latencies)} ms over {len(latencies)} "
                   f"pauses ({', '.join(str(x) for x in latencies)}; 0 = none), each made "
                   f"{min(gaps) if gaps else '?'}..{max(gaps) if gaps else '?'} ms after a press")
        run.figure("pause_game_last_click_ms", max(game_late),
                   f"the game handled its last click at most {max(game_late)} ms after a pause")
    if shown:
        run.figure("paused_shown_max_ms", max(shown),
                   f"\"Paused\" seen by the 25 ms status poll within {max(shown)} ms")


def breaks(run):
    """Frequency 1, Duration 1: "Snoozy" breaks with no clicks, play in between."""
    check_common(run)
    statuses = run.statuses()
    presses = [t for t, _ in run.presses()]
    period = 25  # the watch's status poll
    breaks_seen = []
    i = 0
    while i < len(statuses):
        t, s = statuses[i]
        if s == "Snoozy" or COUNTDOWN.match(s):
            j = i
            while j + 1 < len(statuses) and (statuses[j + 1][1] == "Snoozy"
                                             or COUNTDOWN.match(statuses[j + 1][1])):
                j += 1
            end = statuses[j + 1][0] if j + 1 < len(statuses) and statuses[j + 1][1] == "" else None
            if end is not None:
                breaks_seen.append((t, end, s == "Snoozy"))
            i = j + 1
        else:
            i += 1
    snoozy = sum(1 for b in breaks_seen if b[2])
    run.expect(len(breaks_seen) >= 5 and snoozy >= 3,
               "breaks came again and again, shown as \"Snoozy\" and a countdown",
               f"{len(breaks_seen)} breaks, {snoozy} seen starting with \"Snoozy\"")
    inside = []
    for a, b, _ in breaks_seen:
        # Seen late by up to one poll at either end: the break surely covers [a, b - period].
        inside += [t for t in presses if a + 20 < t < b - period - 20]
    run.expect(not inside, "no click during a break", f"{len(inside)} presses inside breaks")
    played = sum(1 for (a0, b0, _), (a1, _, _) in zip(breaks_seen, breaks_seen[1:])
                 if any(b0 <= t < a1 for t in presses))
    run.expect(played >= len(breaks_seen) // 2,
               "play went on between breaks", f"clicks between {played} of "
               f"{max(0, len(breaks_seen) - 1)} pairs of breaks")
    lengths = [b - a for a, b, _ in breaks_seen]
    if lengths:
        run.figure("break_ms", round(statistics.median(lengths)),
                   f"breaks {min(lengths)}..{max(lengths)} ms, median {statistics.median(lengths):.0f}")


def window(run):
    """Minimised, covered, closed and reopened: reported, no stray click, play picks up."""
    seg = run.segments[0] if run.segments else None
    script = seg.of("script") if seg else []
    marks = {e["action"]: seg.tick(e["t"]) for e in script} if seg else {}
    closed = seg.of("closed") if seg else []
    pairs = [("minimize", "restore", "Game minimized"), ("cover", "uncover", "Corner hidden"),
             ("close", "reopen", "Game not found")]
    check_common(run, outside_grace=grace_after(seg, [gone for gone, _, _ in pairs]))
    run.expect(seg is not None and seg.offset is not None,
               "the game's clock was lined up with the remote's")
    if seg is None or seg.offset is None:
        return
    statuses = run.statuses()
    presses = [t for t, _ in run.presses()]
    for gone, back, text in pairs:
        a, b = marks.get(gone), marks.get(back)
        if not run.expect(a is not None and b is not None, f"the game did {gone} and {back}"):
            continue
        if gone == "close" and closed:
            a = seg.tick(closed[0]["t"])  # the window is really gone only now
        said = [t for t, s in statuses if s == text and a <= t <= b + 200]
        run.expect(bool(said), f"{gone}: the status said \"{text}\"")
        # A step that was already running may still finish its clicks; after that, none.
        quiet_from = max([a] + said[:1]) + 100
        stray = [t - a for t in presses if quiet_from < t < b]
        run.expect(not stray, f"{gone}: no click until {back}",
                   f"presses at +{stray[:5]} ms" if stray else "")
        resumed = first(presses, lambda t: t > b)
        run.expect(resumed is not None and resumed - b < 8000, f"{back}: clicks resumed",
                   f"after {resumed - b} ms" if resumed else "never")
    run.expect(len([c for c in seg.clicks if c["t"] > 0]) > 0, "Tarnby played")


def desktop(run):
    """The game on another monitor (or dragged between monitors mid-play): played there,
    every click on what it aimed at and inside the page, nothing pressed outside it.
    layout.json in the folder (written by desktops.sh) names the monitors the page area
    must lie on, in order, as [left, right) ranges of screen x."""
    # A press from a step already under way when the game's script moved the window lands
    # where the window was (21 ms after a move once, at a load average of 17): tolerated
    # as for the window scenario's faults, and noted.
    seg = run.segments[0] if run.segments else None
    check_common(run, outside_grace=grace_after(seg, ["move"]))
    layout_file = run.folder / "layout.json"
    layout = json.loads(layout_file.read_text()) if layout_file.exists() else {}
    wanted = layout.get("monitors", [])
    seg = run.segments[0] if run.segments else None
    if seg is None:
        return
    windows = [w for w in seg.of("window") if not w.get("minimized")]
    places = []  # the monitors the page area lay on, in order, without repeats
    for w in windows:
        x, _, width, _ = w["page"]
        at = next(([lo, hi] for lo, hi in wanted if lo <= x and x + width <= hi), None)
        if not places or places[-1] != at:
            places.append(at)
    if wanted:
        run.expect(places == [list(r) for r in wanted],
                   "the page area lay on the monitors in turn: " + " then ".join(
                       f"x {lo}..{hi}" for lo, hi in wanted),
                   "pages at " + ", ".join(str(w["page"][:2]) for w in windows[:8]))
    # Play went on wherever the window was: clicks after each move, before the next.
    clicks = seg.clicks
    moves = [b["t"] for a, b in zip(windows, windows[1:]) if a["page"][:2] != b["page"][:2]]
    for t, until in zip(moves, moves[1:] + [float("inf")]):
        after = [c for c in clicks if t < c["t"] < until]
        run.expect(len(after) > 0, f"clicks went on after the window moved at {t} ms",
                   f"{len(after)} clicks before the next move")
    ends = seg.of("level_end")
    run.expect(len(ends) >= 1, "levels were played to their end", f"{len(ends)} levels")
    run.figure("levels", len(ends))
    missed = sum(1 for c in clicks if c["hit"] == "nothing" or c["hit"].startswith("split:"))
    run.figure("missed", missed, f"{missed} of {len(clicks)} clicks on nothing or split")
    # Every press lands in the game pixels of what it aimed at. A click is judged by where
    # it was pressed (a release elsewhere is a split, counted above); a press that hit
    # nothing a pixel or two beside a button or the piles aimed at that and missed.
    off = [(c, near_miss(c)) for s in run.segments for c in s.clicks]
    off = [(c, name) for c, name in off if name]
    run.figure("presses_off_target", len(off))
    run.expect(not off, "every press landed inside its target's game pixels",
               "; ".join(f"({c['x']}, {c['y']}) {c.get('px', '')} on {c['screen']}, just "
                         f"outside {name}" for c, name in off[:5]))
    scaled_page(run, seg, layout)
    drawing_switch(run, seg, layout)
    dpi = (first(seg.of("start")) or {}).get("dpi")
    if dpi:
        edge = [(c, straddled_edge(c, dpi)) for s in run.segments for c in s.clicks]
        edge = [(c, name) for c, name in edge if name]
        pressed = sum(1 for s in run.segments for c in s.clicks
                      if "px" in c and press_hit(c) != "nothing"
                      and any(lo_x <= c["x"] < lo_x + w and lo_y <= c["y"] < lo_y + h
                              for lo_x, lo_y, w, h in HIT_AREAS.get(
                                  c.get("screen", "").split(":")[0], {}).values()))
        run.figure("presses_on_edge_pixels", len(edge),
                   f"{len(edge)} of {pressed} button presses on a screen pixel only partly "
                   "inside the button" + (": " + "; ".join(
                       f"{c['px']} -> ({c['x']}, {c['y']}) {name}" for c, name in edge[:5])
                                          if edge else ""))


def drawing_changes(seg):
    """The game's scripted changes of its zoom or drawing: (game time, record)."""
    return [(e["t"], e) for e in seg.of("drawing")] if seg else []


def status_text(s):
    """A status as compared here: any kind of space taken as a plain one."""
    return re.sub(r"[\u00a0\u202f\u2009]", " ", s)


def zoom(run):
    """The page zoomed in the browser, then back at 100 %: while zoomed Tarnby presses
    nothing on the page and shows "Zoom not 100 %"; at 100 % the status clears and play
    goes on, every press on its target, a level played to its end."""
    seg = run.segments[0] if run.segments else None
    check_common(run)
    if seg is None:
        return
    start = first(seg.of("start")) or {}
    changes = drawing_changes(seg)
    back = first(changes, lambda c: c[1].get("zoom") == 1)
    run.expect(start.get("zoom", 1) != 1 and back is not None,
               f"the game opened zoomed to {start.get('zoom')} and went back to 100 %",
               json.dumps([c for _, c in changes]))
    run.expect(seg.offset is not None, "the game's clock was lined up with the remote's")
    if back is None or seg.offset is None:
        return
    back_t = back[0]
    back_tick = seg.tick(back_t)
    started = first(run.commands("start"))
    run.expect(started is not None and back_tick - started >= 10000,
               "Tarnby ran on the zoomed page for 10 s or more",
               f"{(back_tick - started) / 1000:.1f} s" if started is not None else "not started")
    # Judged by the game's own record: the click it handled, whatever the hook saw.
    zoomed = [c for c in seg.clicks if c["t"] < back_t]
    run.figure("presses_while_zoomed", len(zoomed))
    run.expect(not zoomed, "no press on the page while it was zoomed",
               "; ".join(f"({c['x']}, {c['y']}) {c['hit']} on {c['screen']} at {c['t']} ms"
                         for c in zoomed[:5]))
    statuses = [(t, status_text(s)) for t, s in run.statuses()]
    said = [t for t, s in statuses if s == ZOOM_STATUS and (started or 0) <= t <= back_tick]
    run.expect(bool(said), f"while zoomed the status said \"{ZOOM_STATUS}\"",
               "statuses: " + " / ".join(sorted({s for t, s in statuses if t <= back_tick})))
    late = [t - back_tick for t, s in statuses
            if s == ZOOM_STATUS and t > back_tick + STATUS_SETTLE_MS]
    cleared = first(statuses, lambda x: x[0] > back_tick and x[1] != ZOOM_STATUS)
    run.expect(cleared is not None and not late, f"back at 100 % \"{ZOOM_STATUS}\" cleared",
               (f"next status \"{cleared[1]}\" after {cleared[0] - back_tick} ms"
                if cleared else "never") + (f"; shown again at +{late[:3]} ms" if late else ""))
    after = [c for c in seg.clicks if c["t"] > back_t]
    run.expect(bool(after), "back at 100 % Tarnby pressed again",
               f"first press {after[0]['t'] - back_t} ms after" if after else "none")
    ends = [e for e in seg.of("level_end") if e["t"] > back_t]
    run.expect(len(ends) >= 1, "back at 100 % a level was played to its end",
               f"{len(ends)} levels")
    run.figure("levels", len(ends))
    off = [(c, near_miss(c)) for c in seg.clicks]
    off = [(c, name) for c, name in off if name]
    run.figure("presses_off_target", len(off))
    run.expect(not off, "every press landed inside its target's game pixels",
               "; ".join(f"({c['x']}, {c['y']}) on {c['screen']}, just outside {name}"
                         for c, name in off[:5]))


def drawing_switch(run, seg, layout):
    """A drawing switched mid-game (layout.json's "switch": the drawing it switched to):
    the game drew the page that way from then on, and levels finished after it."""
    want = layout.get("switch")
    if not want or seg is None:
        return
    switched = first(drawing_changes(seg), lambda c: c[1].get("render") == want)
    run.expect(switched is not None, f"the game switched its drawing to {want} mid-game",
               json.dumps([c for _, c in drawing_changes(seg)]))
    if switched is None:
        return
    after = [c for c in seg.clicks if c["t"] > switched[0]]
    missed = sum(1 for c in after if c["hit"] == "nothing" or c["hit"].startswith("split:"))
    run.figure("clicks_after_switch", len(after),
               f"{len(after)} clicks after the switch, {missed} on nothing or split")
    run.expect(bool(after), f"Tarnby pressed on after the switch to {want}",
               f"the first press {(after[0]['t'] - switched[0]) / 1000:.1f} s after it"
               if after else "no press after it")
    ends = [e for e in seg.of("level_end") if e["t"] > switched[0]]
    run.expect(len(ends) >= 1, f"levels finished after the switch to {want}",
               f"{len(ends)} levels after {switched[0] / 1000:.1f} s")


def scaled_page(run, seg, layout):
    """At a display scale (layout.json's "dpi"): the game drew its page at dpi / 96 with the
    drawing the layout asked for ("render"), and Tarnby sized the page area to 848 x 600
    game pixels at that scale."""
    dpi = layout.get("dpi")
    if not dpi:
        return
    start = first(seg.of("start")) or {}
    want = layout.get("render")
    run.expect(start.get("dpi") == dpi and abs(start.get("scale", 0) - dpi / 96) < 1e-6,
               f"the game drew its page at {dpi} dpi",
               f"dpi {start.get('dpi')}, scale {start.get('scale')}")
    if want:
        run.expect(start.get("render") == want, f"the game drew its page the {want} way",
                   f"it said {start.get('render')}")
    # As the system scales a size: to the nearest pixel.
    size = [(PAGE_W * dpi + 48) // 96, (PAGE_H * dpi + 48) // 96]
    windows = seg.of("window")
    run.expect(any(w["page"][2:] == size for w in windows),
               f"Tarnby sized the page area to {PAGE_W} x {PAGE_H} game pixels "
               f"({size[0]} x {size[1]} on the screen)",
               "page sizes " + ", ".join(sorted({f"{w['page'][2]} x {w['page'][3]}"
                                                 for w in windows})))


SCENARIOS = {
    "world-class": world_class,
    "nine-replays": nine_replays,
    "replays-only": replays_only,
    "pause": pause,
    "breaks": breaks,
    "window": window,
    "desktop": desktop,
    "zoom": zoom,
}


def main(argv):
    if len(argv) < 3 or argv[1] not in SCENARIOS:
        print(__doc__)
        print("scenarios: " + " ".join(SCENARIOS))
        return 2
    run = Run(argv[1], argv[2])
    print(f"-- {argv[1]}: checking {argv[2]}")
    SCENARIOS[argv[1]](run)
    if "--figures" in argv:
        path = Path(argv[argv.index("--figures") + 1])
        with path.open("a", encoding="utf-8") as out:
            out.write(json.dumps({"scenario": argv[1], **run.figures}) + "\n")
    print(f"-- {argv[1]}: " + ("passed" if not run.failures else
                               f"FAILED ({len(run.failures)} check(s))"))
    return 0 if not run.failures else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
