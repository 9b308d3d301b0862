// The fault that ends a play step: thrown from deep inside a step (the game
// mapping, the offset sums, the tables' bounds) and caught by PlayStep.
#pragma once

namespace tarnby {

// Thrown inside a play step when it meets a run-time fault (a sum that leaves
// 32 bits, an index past a list, too many markers or candidates). PlayStep
// catches it: the step ends silently and the program goes on with the next tick.
struct StepFault {};

}  // namespace tarnby
