// The play log's cost: one line appended to Tarnby.log through the real file
// store, timed line by line in a folder of its own.
#pragma once

namespace tarnby::bench {

int RunLogBench(int lines);

}  // namespace tarnby::bench
