#include "engine/play_engine.h"

namespace tarnby {

void PlayEngine::PlayStep(Point) {}

}  // namespace tarnby
