// The desktop picture (with our bitmap encoder) and the About box.
#include <gtest/gtest.h>

#include "app_rig.h"
#include "tools/about_box.h"
#include "tools/bitmap_file.h"

namespace tarnby {
namespace {

using fakes::FakeScreen;
using testing::kPicturePath;

// Each test builds its own App, so files, messages and the clock start afresh. The base is
// constructed with the 320 x 200 screen before Start() runs in the body, and the snapshot checks
// count on that size: (319, 199) is the last pixel.
struct App : testing::AppRig {
    App() : testing::AppRig(Size{320, 200}, Rgb(10, 20, 30)) { Start(); }
};

// Reads a BMP's little-endian fields and pixels straight from its bytes.
struct BitmapReader {
    // A reference, not a copy: the vector must outlive the reader.
    const std::vector<std::uint8_t>& bytes;

    // at() throws on a file that is too short, so a truncated picture fails the test instead of
    // being read past its end. The top byte is cast before its shift because a byte promotes to
    // int, and 0x80 << 24 does not fit a 32-bit int.
    std::uint32_t U32(std::size_t at) const {
        return bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16 |
               static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
    }
    std::uint16_t U16(std::size_t at) const {
        return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    std::int32_t Width() const { return static_cast<std::int32_t>(U32(18)); }
    // PixelAt needs this to be positive: in a BMP a negative height means rows stored top-down.
    std::int32_t Height() const { return static_cast<std::int32_t>(U32(22)); }
    // Bottom-up rows of 24-bit B, G, R, padded to four bytes.
    Color PixelAt(int x, int y) const {
        // Rounds the row up to a multiple of four: width 3 gives 9 bytes, stored as 12; width 4
        // gives 12 and stays 12.
        const std::size_t row = (static_cast<std::size_t>(Width()) * 3 + 3) / 4 * 4;
        // The top row is stored last. In a 3 x 2 picture, pixel (2, 0) is at 54 + 1 * 12 + 2 * 3 =
        // 72.
        const std::size_t at = U32(10) + (Height() - 1 - y) * row + x * 3;
        return Rgb(bytes.at(at + 2), bytes.at(at + 1), bytes.at(at));
    }
};

TEST(BitmapFileTest, HeadersAndPixelsDecodeToTheSourceColours) {
    // Odd widths need row padding; 4 needs none.
    for (Size size : {Size{3, 2}, Size{4, 3}, Size{1, 1}, Size{5, 4}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        FakeScreen source{size, Rgb(1, 2, 3)};
        // Four different corner colours expose flipped or mirrored rows, and the unequal channels
        // of the last one expose swapped bytes. At 1 x 1 all four corners are the same pixel.
        source.Paint({0, 0}, Rgb(255, 0, 0));
        source.Paint({size.width - 1, 0}, Rgb(0, 255, 0));
        source.Paint({0, size.height - 1}, Rgb(0, 0, 255));
        source.Paint({size.width - 1, size.height - 1}, Rgb(254, 128, 7));
        Image image;
        ASSERT_TRUE(source.CaptureDesktop(image));

        const std::vector<std::uint8_t> bytes = EncodeBitmap(image);
        const BitmapReader bmp{bytes};
        // Worked out from the known size, not from the file's header, so a wrong width in the file
        // cannot hide itself. For 3 x 2 the whole file is 54 + 12 * 2 = 78 bytes.
        const std::size_t rowBytes = (static_cast<std::size_t>(size.width) * 3 + 3) / 4 * 4;
        ASSERT_EQ(bytes.size(), 54 + rowBytes * size.height);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(bmp.U32(2), bytes.size());
        EXPECT_EQ(bmp.U32(6), 0u);
        // The pixels follow a 14-byte file header and the 40-byte info header, whose own size is
        // the next field.
        EXPECT_EQ(bmp.U32(10), 54u);
        EXPECT_EQ(bmp.U32(14), 40u);
        EXPECT_EQ(bmp.Width(), size.width);
        EXPECT_EQ(bmp.Height(), size.height);
        EXPECT_EQ(bmp.U16(26), 1);
        EXPECT_EQ(bmp.U16(28), 24);
        EXPECT_EQ(bmp.U32(30), 0u) << "uncompressed";
        EXPECT_EQ(bmp.U32(34), rowBytes * size.height);
        EXPECT_EQ(bmp.U32(46), 0u) << "no palette";
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                EXPECT_EQ(bmp.PixelAt(x, y), source.At({x, y})) << x << "," << y;
        }
    }
}

TEST(BitmapFileTest, RefusesImagesItCannotEncode) {
    EXPECT_TRUE(EncodeBitmap(Image{}).empty());
    EXPECT_TRUE(EncodeBitmap(Image{2, 2, std::vector<std::uint32_t>(3)}).empty());
    // Here -2 * -2 is 4, which agrees with the four pixels given, so comparing the count with the
    // product is not enough; the signs matter too.
    EXPECT_TRUE(EncodeBitmap(Image{-2, -2, std::vector<std::uint32_t>(4)}).empty());
}

// Compared as a whole, so every space and \r\n counts.
const char* const kPictureMessage =
    "A picture file named \"Tarnby\" was just created, showing a snapshot of what you currently "
    "see on your "
    "desktop.\r\n"
    "\r\n"
    "Here is the exact location of the bitmap:\r\n"
    "C:\\Games\\Tool\\Tarnby.bmp\r\n"
    "\r\n"
    "I saved it in the same place that you go to run my Tarnby.exe program when you use it.";

TEST(DesktopSnapshotTest, SavesTheWholeScreenThenTellsWhere) {
    App app;
    app.screen.Paint({0, 0}, Rgb(200, 100, 50));
    app.screen.Paint({319, 199}, Rgb(1, 2, 3));
    app.screen.Paint({160, 100}, Rgb(255, 255, 255));
    app.files.files[kPicturePath] = {1, 2, 3};  // an old picture is replaced
    const Tick begin = app.clock.now;
    // Events keep being served during the pauses, while the window is hidden.
    bool hiddenDuringPause = false;
    // 700 ms falls inside the first pause of 1000 ms, so this runs while OnMenu is still busy. If
    // events were not served then, the flag would stay false and the test would fail.
    app.form.At(TickAdd(begin, 700), [&] { hiddenDuringPause = !app.form.Visible(); });

    app.main.OnMenu(MenuId::Picture);

    EXPECT_TRUE(hiddenDuringPause);
    EXPECT_EQ(TickDiff(app.clock.now, begin), 2000) << "1000 + 500 + 500 ms of virtual time";
    // Exactly one hide and one show; the final Visible() alone would also hold for a window that
    // was never hidden.
    EXPECT_EQ(app.form.visibilityChanges, (std::vector<bool>{false, true}));
    EXPECT_TRUE(app.form.Visible());
    EXPECT_EQ(app.form.LabelText(LabelId::Info), "Picture saved");

    const BitmapReader bmp{app.files.files[kPicturePath]};
    // The old picture had three bytes, so this also fails if it was left in place.
    ASSERT_GT(bmp.bytes.size(), 54u);
    EXPECT_EQ(bmp.Width(), 320);
    EXPECT_EQ(bmp.Height(), 200);
    // The three painted points, plus (5, 7), which was never painted and keeps the background.
    for (Point p : {Point{0, 0}, Point{319, 199}, Point{160, 100}, Point{5, 7}}) {
        EXPECT_EQ(bmp.PixelAt(p.x, p.y), app.screen.At(p)) << p.x << "," << p.y;
    }

    ASSERT_EQ(app.form.messages.size(), 1u);
    EXPECT_EQ(app.form.messages[0].title, "Picture");
    EXPECT_EQ(app.form.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(app.form.messages[0].text, kPictureMessage);
}

TEST(DesktopSnapshotTest, RootFolderGetsExactlyOneBackslash) {
    App app;
    app.system.exeDir = "C:\\";
    // The folder is changed after App has already started, so activation is run again before the
    // menu command.
    app.main.Form_Activate();
    app.main.OnMenu(MenuId::Picture);
    EXPECT_TRUE(app.files.Exists("C:\\Tarnby.bmp"));
    ASSERT_EQ(app.form.messages.size(), 1u);
    // The line breaks on both sides pin the whole line: a path with a doubled backslash would not
    // match.
    EXPECT_NE(app.form.messages[0].text.find("\r\nC:\\Tarnby.bmp\r\n"), std::string::npos);
}

TEST(DesktopSnapshotTest, FailureBringsTheWindowBackAndClaimsNothing) {
    enum class Fault { UnwritableFolder, LockedFile, FailedCapture };
    for (Fault fault : {Fault::UnwritableFolder, Fault::LockedFile, Fault::FailedCapture}) {
        SCOPED_TRACE(static_cast<int>(fault));
        App app;
        // Distinct bytes, so that an untouched file can be told from a rewritten one.
        const std::vector<std::uint8_t> old = {9, 9, 9};
        switch (fault) {
            case Fault::UnwritableFolder:
                app.files.unwritable.push_back("C:\\Games\\");
                break;
            case Fault::LockedFile:
                app.files.files[kPicturePath] = old;
                app.files.locked.push_back(kPicturePath);
                break;
            case Fault::FailedCapture:
                app.screen.failDesktop = true;
                break;
        }
        app.main.OnMenu(MenuId::Picture);

        EXPECT_TRUE(app.form.Visible());
        // The window is hidden and shown once even when the capture itself fails.
        EXPECT_EQ(app.form.visibilityChanges, (std::vector<bool>{false, true}));
        EXPECT_TRUE(app.form.messages.empty());
        EXPECT_EQ(app.form.LabelText(LabelId::Info), "Picture not saved");
        // Only the locked case starts with a picture, which must survive byte for byte; in the
        // other two there was none, and not even a partial file may appear.
        if (fault == Fault::LockedFile) {
            EXPECT_EQ(app.files.files[kPicturePath], old);
        } else {
            EXPECT_FALSE(app.files.Exists(kPicturePath));
        }
    }
}

TEST(AboutBoxTest, ShowsTheEightLinesTitledWithTheCaption) {
    const std::string expected =
        "Tarnby version 19\r\n"
        "Made by the Tarnby developers\r\n"
        "\r\n"
        "Released:  11.12.24\r\n"
        "Birth date:  12.14.17\r\n"
        "\r\n"
        "tarnby.example\r\n"
        "support@tarnby.example\r\n";
    App app;
    app.main.OnMenu(MenuId::About);
    // Opened twice on purpose: text appended to what an earlier opening left would make the second
    // message longer than the first.
    app.main.OnMenu(MenuId::About);
    ASSERT_EQ(app.form.messages.size(), 2u);
    for (const fakes::MessageRecord& m : app.form.messages) {
        EXPECT_EQ(m.text, expected) << "nothing accumulates";
        EXPECT_EQ(m.title, "Tarnby");
        EXPECT_EQ(m.icon, MessageIcon::Information);
    }
    EXPECT_EQ(app.form.LabelText(LabelId::Info), "") << "the status line is left alone";
}

}  // namespace
}  // namespace tarnby
