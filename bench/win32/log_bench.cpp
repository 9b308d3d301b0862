// Times the play log: lines appended one by one to a Tarnby.log of its own,
// through the real file store, with the median, 90th percentile and worst.
#include "log_bench.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/play_log.h"
#include "fakes/service_fakes.h"
#include "platform/win32/text.h"
#include "platform/win32/win_clock.h"
#include "platform/win32/win_files.h"
#include "services/status_texts.h"
#include "timing.h"

namespace tarnby::bench {

int RunLogBench(int lines) {
    wchar_t temp[MAX_PATH];
    ::GetTempPathW(MAX_PATH, temp);
    const std::wstring folder =
        std::wstring(temp) + L"tarnby-log-bench-" + std::to_wstring(::GetCurrentProcessId());
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) {
        std::printf("log: cannot make %ls\n", folder.c_str());
        return 1;
    }
    const std::string dir = win32::Narrow(folder) + "\\";

    win32::WinFileStore files;
    win32::WinClock clock;
    fakes::ServiceFakes fakes;  // the status line only, for a failed write
    Services& window = fakes.services;
    PlayLog log(files, clock, window);
    window.SetPlayEvents(&log);
    log.Open(dir);

    // Lines of a finished level: a date, a time and a few words, as in play.
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(lines));
    for (int i = 0; i < lines; ++i) {
        const double start = NowMs();
        window.Note(PlayEvent::LevelFinished);
        ms.push_back(NowMs() - start);
    }
    const bool failed = fakes.form.LabelText(LabelId::Info) == status::kLogNotWritten;

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExW((folder + L"\\Tarnby.log").c_str(), GetFileExInfoStandard, &data);
    std::printf("log: %d lines appended, file %lu bytes%s\n", lines, data.nFileSizeLow,
                failed ? " (A WRITE FAILED)" : "");
    std::printf("log: per line median %.3f ms, 90 %% %.3f ms, worst %.3f ms\n", Median(ms),
                Quantile(ms, 0.9), Worst(ms));
    // Play writes a line every few seconds at most: a level takes a minute or more.
    std::printf("log: at one line a second that is %.4f %% of one core\n", Median(ms) / 10.0);

    ::DeleteFileW((folder + L"\\Tarnby.log").c_str());
    ::DeleteFileW((folder + L"\\Tarnby.log.1").c_str());
    ::RemoveDirectoryW(folder.c_str());
    return failed ? 1 : 0;
}

}  // namespace tarnby::bench
