#include "tools/desktop_snapshot.h"

namespace tarnby {

void DesktopSnapshot::mnuPicture_Click(const std::string&) {}

}  // namespace tarnby
