// The About box.
#pragma once

#include <string>

#include "platform/form.h"

namespace tarnby {

std::string AboutText(const std::string& caption);
void mnuAbout_Click(IForm& form);

}  // namespace tarnby
