// Fuzzes start-up with arbitrary settings-file contents and lengths: it must
// never crash, every setting must be valid afterwards, the file must stay
// untouched until a save, and a save must write exactly 1024 bytes that keep
// every cell without a setting.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app_rig.h"

using namespace tarnby;

#define FUZZ_CHECK(cond)           \
    do {                           \
        if (!(cond)) std::abort(); \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::AppRig app(Size{64, 64});
    const std::string& path = testing::kSavPath;
    const std::vector<std::uint8_t> original(data, data + size);
    app.files.files[path] = original;
    app.Start();
    Main& main = app.main;
    fakes::FakeForm& form = app.form;
    fakes::FakeFiles& files = app.files;

    FUZZ_CHECK(files.files[path] == original);
    FUZZ_CHECK(form.MenuEnabled(MenuId::Start) && form.MenuEnabled(MenuId::Options));

    main.OnMenu(MenuId::World);  // a change stores the whole block
    const std::vector<std::uint8_t>& saved = files.files[path];
    FUZZ_CHECK(saved.size() == 1024);
    // The block as memory held it: each setting corrected into its range.
    FUZZ_CHECK(saved[kSpeedSlot - 1] <= 100);
    FUZZ_CHECK(saved[kFrequencySlot - 1] <= 100);
    FUZZ_CHECK(saved[kDurationSlot - 1] <= 100);
    FUZZ_CHECK(saved[kWorldClassSlot - 1] <= 1);
    for (std::size_t i = 0; i < saved.size(); ++i) {
        if (i == 919 || i == 240 || i == 241 || i == 247) continue;
        FUZZ_CHECK(saved[i] == (size == 1024 ? original[i] : 0xFF));
    }
    return 0;
}
