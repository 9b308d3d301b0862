"""When a press the practice game saw land off its page was still aimed at the page.

The game's script changes its own window (moves, minimises, covers, closes it) and
logs each change's start ("script"), when its page area went ("page_gone") and when
the change was done ("script_done"), the last two with the tick count. Each press it
sees outside the page ("desktop_press") carries its own input time stamp ("sent").
A press sent no later than IN_FLIGHT_MS after the last change before it was done
was aimed at the window where it still was, however late a busy machine delivered
it: Tarnby looks at the window right before each press, and the press waits for the
game's thread to finish the change. One sent later was aimed at a place the window
had already left.
"""

IN_FLIGHT_MS = 20


def int32(v):
    return (v + 2**31) % 2**32 - 2**31


def changes(events):
    """Each scripted change as {"t": when the game logged its start, "tick": the tick
    at which it was done, when known, "action": its name}, in log order; the page
    area's going is a change of its own."""
    steps, pending = [], None
    for e in events:
        if e.get("ev") == "script":
            pending = {"t": e["t"], "action": e.get("action")}
            steps.append(pending)
        elif e.get("ev") == "page_gone" and "tick" in e:
            steps.append({"t": e["t"], "tick": e["tick"], "action": "page_gone"})
        elif e.get("ev") == "script_done" and pending is not None and "tick" in e:
            pending["tick"] = e["tick"]
            pending["done_t"] = e["t"]
            pending = None
    return steps


def sent_in_flight(press, steps, in_flight_ms=IN_FLIGHT_MS):
    """True when `press` was sent at most in_flight_ms after the last change before
    it was done, False when later, None when the log cannot tell (no time stamp, or
    no change before it with its tick)."""
    before = [c for c in steps if c["t"] <= press["t"]]
    if "sent" not in press or not before or "tick" not in before[-1]:
        return None
    return int32(press["sent"] - before[-1]["tick"]) <= in_flight_ms
