"""The game's page area at 100 %, in game pixels, as the program's own header gives it
(the Python twin of page_size in lib.sh)."""
import re
from pathlib import Path

HEADER = Path(__file__).resolve().parent.parent / "src" / "input" / "game_window_facts.h"


def page_size():
    """(width, height) from kPageWidth and kPageHeight."""
    text = HEADER.read_text()
    size = [int(re.search(rf"^inline constexpr int kPage{name} = (\d+);", text, re.M).group(1))
            for name in ("Width", "Height")]
    return size[0], size[1]
