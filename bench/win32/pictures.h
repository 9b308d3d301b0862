// Synthetic pictures of the game area for the timing program: one per screen
// the play step answers, plus its worst cases (the full marker scan and the
// full colour scan). Each is plain grey with the probe colours painted in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/sampling.h"
#include "platform/types.h"
#include "sim/browser_drawing.h"

namespace tarnby::bench {

// Far from every reference colour of the probes and scans.
inline constexpr Color kBackground = Rgb(128, 128, 128);

// A plain picture of the probe area, 800 x 600 game pixels.
inline GamePicture ProbeAreaPicture() {
    return GamePicture(kBackground, kProbeAreaWidth, kProbeAreaHeight);
}

struct PictureCase {
    const char* name;
    bool worldClass;
    // Each step must see the pile card as new (a fresh engine for every step),
    // so that the open-card search runs every time.
    bool searchesEachStep;
    // The status line after the step: the answer both designs must reach.
    const char* expectedStatus;
    // The probe reads the decision makes at most, for per-read figures (0: not counted).
    std::int32_t reads;
    std::function<void(GamePicture&)> paint;
};

const std::vector<PictureCase>& PictureCases();

}  // namespace tarnby::bench
