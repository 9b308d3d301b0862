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

namespace tarnby::bench {

// An 800 x 600 picture as 32-bit B, G, R, X words, rows top-down.
class GamePicture {
  public:
    GamePicture();
    void Paint(std::int32_t dx, std::int32_t dy, Color c);
    // Fills [left, right) x [top, bottom), clipped to the picture.
    void Fill(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
              Color c);
    Color At(std::int32_t dx, std::int32_t dy) const;
    const std::vector<std::uint32_t>& Words() const { return words_; }

  private:
    std::vector<std::uint32_t> words_;
};

// Far from every reference colour of the probes and scans.
inline constexpr Color kBackground = Rgb(128, 128, 128);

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
