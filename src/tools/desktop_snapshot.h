// The desktop picture: a copy of the whole primary screen, without the
// control window, saved as "Tarnby.bmp" beside the executable.
#pragma once

#include <string>

#include "app/control_window.h"
#include "platform/files.h"
#include "platform/screen.h"

namespace tarnby {

inline constexpr const char* kPictureFileName = "Tarnby.bmp";

class DesktopSnapshot {
public:
    DesktopSnapshot(ControlWindow& window, IScreenCapture& screen, IFileStore& files)
        : window_(window), screen_(screen), files_(files) {}
    DesktopSnapshot(const DesktopSnapshot&) = delete;
    DesktopSnapshot& operator=(const DesktopSnapshot&) = delete;

    void mnuPicture_Click(const std::string& appDir);

private:
    ControlWindow& window_;
    IScreenCapture& screen_;
    IFileStore& files_;
};

}  // namespace tarnby
