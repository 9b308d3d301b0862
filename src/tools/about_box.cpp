#include "tools/about_box.h"

namespace tarnby {

std::string AboutText(const std::string& caption) { return caption; }
void mnuAbout_Click(IForm&) {}

}  // namespace tarnby
