#!/usr/bin/env python3
"""Reads what a soak run left behind and says whether Tarnby held up.

  check.py longrun SAMPLES --warmup S              objects and memory do not grow after warm-up
  check.py selfleak SELFCHECK_OUT                  the same judgement calls SoakTool's deliberate leak a leak
  check.py game GAME_LOG [--clicks-after T ...]    no press outside the page; play went on
  check.py watch WATCH_LOG STATE_PREFIX STATUS     while the game was in that state the status said so

Each prints its figures and exits 1 when a check fails.
"""
import argparse
import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
import window_changes  # noqa: E402

# How far a count may rise over the run after warm-up, and why:
#  - GDI: a capture holds the screen DC (GetDC) and its bitmap for the blit; a
#    sample taken in that moment counts them, and a timer-driven repaint may
#    hold one more.
#  - USER: Tarnby creates no window after start-up; any new one is a leak.
#  - kernel handles: the message wait and Wine's own per-call objects (a timer
#    queue event, a wait for the server) come and go; a leak keeps growing past this.
#  - working set: Wine maps and drops shared pages (fonts, DLL data) as windows
#    repaint; a leak of the smallest capture buffer (800 x 600 x 4 bytes, 1.8 MiB)
#    a minute shows within a few minutes.
SLACK = {"gdi": 2, "user": 0, "handles": 4, "working_set_mib": 4.0}


def _median(values):
    v = sorted(values)
    n = len(v)
    return v[n // 2] if n % 2 else (v[n // 2 - 1] + v[n // 2]) / 2


def leak_trend(points, slack):
    """Whether a count leaks over [(t, value), ...] taken after warm-up.

    A leak is a count that grows over the run, so two measures of the whole
    series judge it, never the highest single sample (one that catches a step
    with its capture's objects in use is as high as a count gets, and harmless):
      rise:  the level at the end over the level right after warm-up, each the
             median of a few samples, so that one busy sample moves neither;
      trend: the least-squares slope times the span of the series, what the
             count grew by over the run as the line through every sample says.
    Returns (rise, trend, leaks)."""
    n = len(points)
    k = max(1, min(5, n // 3))
    values = [v for _, v in points]
    rise = _median(values[-k:]) - _median(values[:k])
    ts = [t for t, _ in points]
    mt, mv = sum(ts) / n, sum(values) / n
    sxx = sum((t - mt) ** 2 for t in ts)
    slope = sum((t - mt) * (v - mv) for t, v in points) / sxx if sxx > 0 else 0.0
    trend = slope * (ts[-1] - ts[0])
    return rise, trend, rise > slack or trend > slack


ROWS = [("gdi", "GDI objects", 1), ("user", "USER objects", 1), ("handles", "kernel handles", 1),
        ("working_set", "working set (MiB)", 1 / (1 << 20))]


def judge(samples, warmup, verdicts=("ok", "FAIL")):
    """Prints one line per counter, ending in verdicts[0] when it does not leak
    and verdicts[1] when it does; True when none leaks."""
    after = [s for s in samples if s.get("alive") and s["t"] >= warmup]
    ok = True
    for key, name, scale in ROWS:
        slack = SLACK["working_set_mib"] if key == "working_set" else SLACK[key]
        rise, trend, leaks = leak_trend([(s["t"], s[key] * scale) for s in after], slack)
        fmt = (lambda v: f"{v:.1f}") if key == "working_set" else (lambda v: f"{v:.0f}")
        print(f"  {name:20s} at start {fmt(samples[0][key] * scale):>7s}  after warm-up {fmt(after[0][key] * scale):>7s}  "
              f"min {fmt(min(s[key] for s in after) * scale):>7s}  max {fmt(max(s[key] for s in after) * scale):>7s}  "
              f"end {fmt(after[-1][key] * scale):>7s}  rise {rise:+.1f}  trend {trend:+.1f}  (slack {slack}) "
              f"{verdicts[1] if leaks else verdicts[0]}")
        ok = ok and not leaks
    return ok


def read_lines(path):
    out = []
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if line.startswith("{"):
                try:
                    out.append(json.loads(line))
                except json.JSONDecodeError:
                    pass
    return out


def longrun(args):
    samples = [s for s in read_lines(args.samples)]
    ok = True
    if not samples:
        print("FAIL no samples")
        return 1
    dead = [s for s in samples if not s.get("alive") or not s.get("answers")]
    if dead:
        print(f"FAIL Tarnby stopped answering at {dead[0]['t']} s")
        ok = False
    live = [s for s in samples if s.get("alive")]
    after = [s for s in live if s["t"] >= args.warmup]
    if len(after) < 3:
        print(f"FAIL only {len(after)} samples after the {args.warmup} s warm-up")
        return 1
    first, last = after[0], after[-1]
    print(f"samples: {len(samples)} over {samples[-1]['t']:.0f} s, every ~{(samples[-1]['t'] - samples[0]['t']) / max(1, len(samples) - 1):.1f} s; "
          f"warm-up {args.warmup} s")
    print(f"sources: gdi={first['gdi_source']} user={first['user_source']} handles={first['handles_source']}")
    ok = judge(samples, args.warmup) and ok
    if args.json_out:
        with open(args.json_out, "w") as f:
            json.dump({"samples": len(samples), "seconds": samples[-1]["t"], "warmup": args.warmup,
                       "first": samples[0], "after_warmup": first, "last": last,
                       "max": {k: max(s[k] for s in after) for k in ("gdi", "user", "handles", "working_set")},
                       "peak_working_set": max(s["peak_working_set"] for s in live)}, f, indent=1)
    return 0 if ok else 1


def game(args):
    events = read_lines(args.log)
    ok = True
    outside = [e for e in events if e.get("ev") == "desktop_press"]
    clicks = [e for e in events if e.get("ev") == "click"]
    # A press Tarnby sent while the page was under it can still land after the
    # game's own thread has moved the window (window_changes.py says how it is
    # told). Logs without the ticks fall back to the time the press arrived.
    in_flight = []
    if args.in_flight_ms > 0:
        steps = window_changes.changes(events)
        changes = [e["t"] for e in events if e.get("ev") in ("script", "page_gone")]

        def flying(e):
            verdict = window_changes.sent_in_flight(e, steps, args.in_flight_ms)
            if verdict is not None:
                return verdict
            before = [t for t in changes if t <= e["t"]]
            return bool(before) and e["t"] - before[-1] <= args.in_flight_ms
        in_flight = [e for e in outside if flying(e)]
        outside = [e for e in outside if not flying(e)]
    summary = next((e for e in reversed(events) if e.get("ev") == "summary"), None)
    print(f"game: {len(clicks)} clicks, {len(outside)} presses outside the page area"
          + (f" (and {len(in_flight)} in flight when the window changed)" if args.in_flight_ms > 0 else "")
          + (f", levels started {summary.get('levels_started')}, won {summary.get('levels_won')},"
             f" cards played {summary.get('cards_played')}" if summary else ""))
    for e in outside[:5]:
        print(f"  FAIL press outside the page at t={e.get('t')} ms: screen {e.get('x')},{e.get('y')} on {e.get('window_class')}")
    ok = ok and not outside
    if summary and summary.get("presses_outside_page", 0) != len(outside) + len(in_flight):
        print(f"  FAIL the game's summary counts {summary['presses_outside_page']} presses outside the page")
        ok = False
    if len(clicks) < args.min_clicks:
        print(f"  FAIL fewer than {args.min_clicks} clicks: Tarnby did not play")
        ok = False
    # Play goes on after each fault: a click within `within` seconds after each given moment.
    scripts = [e for e in events if e.get("ev") == "script"]
    for action in args.clicks_after or []:
        moments = [e["t"] for e in scripts if e.get("action") == action]
        if not moments:
            print(f"  FAIL the script never ran '{action}'")
            ok = False
        for at in moments:
            nxt = next((c["t"] for c in clicks if c["t"] > at), None)
            good = nxt is not None and nxt - at <= args.within * 1000
            gap = f"{(nxt - at) / 1000:.1f} s" if nxt is not None else "never"
            print(f"  after '{action}' at {at / 1000:.1f} s the next click came {gap} later: {'ok' if good else 'FAIL'}")
            ok = ok and good
    return 0 if ok else 1


def watch(args):
    """While the game window was in the given state for a while, the status line showed the text."""
    rows = read_lines(args.log)
    ok = True
    spans = []  # (start, end) of each stretch where the game state starts with the prefix
    start = None
    for r in rows:
        inside = r.get("game", "").startswith(args.state) if args.state != "corner-hidden" else r.get("game", "").endswith("corner-hidden")
        if inside and start is None:
            start = r["t"]
        elif not inside and start is not None:
            spans.append((start, r["t"]))
            start = None
    if start is not None:
        spans.append((start, rows[-1]["t"] if rows else start))
    # Stretches that begin after the scenario's faults belong to its shutdown.
    long_spans = [(a, b) for a, b in spans if b - a >= args.min_seconds and a < args.until]
    if not long_spans:
        print(f"  FAIL the game was never '{args.state}' for {args.min_seconds} s")
        return 1
    for a, b in long_spans:
        seen = [r for r in rows if a <= r["t"] <= b + args.grace and r.get("status") == args.status]
        first = seen[0]["t"] - a if seen else None
        good = first is not None
        alive = all(r.get("tarnby") for r in rows if a <= r["t"] <= b + args.grace)
        print(f"  game '{args.state}' from {a:.1f} to {b:.1f} s: status \"{args.status}\" "
              + (f"after {first:.2f} s" if good else "never shown")
              + ("" if alive else ", Tarnby's window went away") + (": ok" if good and alive else ": FAIL"))
        ok = ok and good and alive
    return 0 if ok else 1


def selfleak(args):
    """The judgement above, on a run that leaks: the counts SoakTool's self-check
    saw before and while it leaked, laid out as a run whose counts stay flat
    through warm-up and then grow steadily to the leaked level. Passes when the
    judgement calls every counter a leak."""
    before = during = None
    for line in open(args.selfcheck, encoding="utf-8", errors="replace"):
        if line.startswith("before "):
            before = json.loads(line[len("before "):])
        elif line.startswith("during "):
            during = json.loads(line[len("during "):])
    if before is None or during is None:
        print("FAIL the self-check printed no counts")
        return 1
    samples = []
    for i in range(25):  # every 5 s: warm-up to 60 s, then 60 s of leaking
        t = 5.0 * i
        f = max(0.0, (t - 60) / 60)
        s = {"t": t, "alive": True, "answers": True}
        for key, _, _ in ROWS:
            s[key] = before[key] + f * (during[key] - before[key])
        samples.append(s)
    print("the soak's judgement on the self-check's deliberate leak, spread over a minute after warm-up:")
    judge(samples, 60, verdicts=("no leak: MISSED", "leak: seen"))
    missed = [name for key, name, scale in ROWS
              if not leak_trend([(s["t"], s[key] * scale) for s in samples if s["t"] >= 60],
                                SLACK["working_set_mib"] if key == "working_set" else SLACK[key])[2]]
    if missed:
        print(f"FAIL the judgement missed the leak of {', '.join(missed)}")
        return 1
    print("every counter judged a leak: ok")
    return 0


def main():
    p = argparse.ArgumentParser()
    sub = p.add_subparsers(dest="cmd", required=True)
    a = sub.add_parser("longrun")
    a.add_argument("samples")
    a.add_argument("--warmup", type=float, default=60)
    a.add_argument("--json-out")
    g = sub.add_parser("game")
    g.add_argument("log")
    g.add_argument("--min-clicks", type=int, default=1)
    g.add_argument("--clicks-after", nargs="*")
    g.add_argument("--within", type=float, default=15)
    g.add_argument("--in-flight-ms", type=float, default=0)
    w = sub.add_parser("watch")
    w.add_argument("log")
    w.add_argument("state")
    w.add_argument("status")
    w.add_argument("--min-seconds", type=float, default=1.5)
    w.add_argument("--grace", type=float, default=0.5)
    w.add_argument("--until", type=float, default=float("inf"))
    sl = sub.add_parser("selfleak")
    sl.add_argument("selfcheck")
    args = p.parse_args()
    return {"longrun": longrun, "game": game, "watch": watch, "selfleak": selfleak}[args.cmd](args)


if __name__ == "__main__":
    sys.exit(main())
