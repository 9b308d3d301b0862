// The About box's text: the name, version, makers and dates, shown in a
// message box.
#include "tools/about_box.h"

namespace tarnby {

std::string AboutText(const std::string& caption) {
    const std::string lines[] = {
        caption + " version " + std::to_string(kVersionMajor),
        kMakerLine,
        "",
        kReleasedLine,
        kBirthDateLine,
        "",
        kMakerWebHost,
        kSupportEmail,
    };
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void mnuAbout_Click(IForm& form) {
    form.ShowMessage(AboutText(kWindowCaption), kWindowCaption, MessageIcon::Information);
}

}  // namespace tarnby
