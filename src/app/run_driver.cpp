#include "app/run_driver.h"

namespace tarnby {

void RunDriver::mnuStart_Click() {}
void RunDriver::Timer1_Timer() {}
void RunDriver::Timer3_Timer() {}
void RunDriver::Timer4_Timer() {}

}  // namespace tarnby
