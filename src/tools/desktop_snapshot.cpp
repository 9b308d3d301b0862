// The Picture command: hides the control window, copies the primary screen,
// shows the window again and saves "Tarnby.bmp" or says why not.
#include "tools/desktop_snapshot.h"

#include "services/status_texts.h"
#include "tools/bitmap_file.h"

namespace tarnby {

std::string PictureMessage(const std::string& picturePath) {
    return "A picture file named \"Tarnby\" was just created, showing a snapshot of what you "
           "currently see "
           "on your desktop.\r\n"
           "\r\n"
           "Here is the exact location of the bitmap:\r\n" +
           picturePath +
           "\r\n"
           "\r\n"
           "I saved it in the same place that you go to run my Tarnby.exe program when you use it.";
}

void DesktopSnapshot::mnuPicture_Click(const std::string& appDir) {
    IForm& form = form_;
    const std::string path = appDir + kPictureFileName;
    form.SetVisible(false);
    services_.PauseMs(kHideSettleMs);
    if (!CaptureAndWrite(path)) {
        // A failed copy or write must not leave the user without the window,
        // nor claim a picture that is not there.
        services_.ShowStatus(status::kPictureNotSaved);
        form.SetVisible(true);
        return;
    }
    services_.PauseMs(kAfterWriteMs);
    services_.ShowStatus(status::kPictureSaved);
    form.SetVisible(true);
    form.ShowMessage(PictureMessage(path), kPictureTitle, MessageIcon::Exclamation);
}

bool DesktopSnapshot::CaptureAndWrite(const std::string& path) {
    // The copy covers the primary screen from (0, 0) at the size the screen has
    // at that moment, so a resolution change just before it is still a whole picture.
    Image image;
    if (!screen_.CaptureDesktop(image)) return false;
    services_.PauseMs(kBeforeWriteMs);
    const std::vector<std::uint8_t> bytes = EncodeBitmap(image);
    // Written to a temporary file and swapped in, so a full disk leaves no
    // half-written picture under the final name.
    return !bytes.empty() && files_.ReplaceAtomically(path, bytes.data(), bytes.size());
}

}  // namespace tarnby
