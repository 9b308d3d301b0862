// The desktop picture: a copy of the whole primary screen, without the
// control window, saved as "Tarnby.bmp" beside the executable.
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/form.h"
#include "platform/screen.h"
#include "services/services.h"

namespace tarnby {

inline constexpr const char* kPictureFileName = "Tarnby.bmp";
inline constexpr const char* kPictureTitle = "Picture";

// Pauses around the copy: the first lets the hidden window vanish from the
// screen, the others let the system settle before and after the file is written.
inline constexpr std::int32_t kHideSettleMs = 1000;
inline constexpr std::int32_t kBeforeWriteMs = 500;
inline constexpr std::int32_t kAfterWriteMs = 500;

// The six lines of the message that tells where the picture went.
std::string PictureMessage(const std::string& picturePath);

class DesktopSnapshot {
  public:
    DesktopSnapshot(Services& services, IForm& form, IScreenCapture& screen, IFileStore& files)
        : services_(services), form_(form), screen_(screen), files_(files) {}
    DesktopSnapshot(const DesktopSnapshot&) = delete;
    DesktopSnapshot& operator=(const DesktopSnapshot&) = delete;

    void mnuPicture_Click(const std::string& appDir);

  private:
    bool CaptureAndWrite(const std::string& path);

    Services& services_;
    IForm& form_;
    IScreenCapture& screen_;
    IFileStore& files_;
};

}  // namespace tarnby
