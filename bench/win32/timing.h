// Clock and summary statistics for the timing programs: the performance
// counter in milliseconds, and medians that ignore the odd slow run on a
// shared, noisy machine.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarnby::bench {

inline double NowMs() {
    static const double msPerCount = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return 1000.0 / static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * msPerCount;
}

// The value below which `fraction` of the samples lie (nearest rank).
inline double Quantile(std::vector<double> samples, double fraction) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto last = samples.size() - 1;
    const auto i = static_cast<std::size_t>(fraction * static_cast<double>(last) + 0.5);
    return samples[std::min(i, last)];
}
inline double Median(const std::vector<double>& samples) { return Quantile(samples, 0.5); }
inline double Worst(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}
inline double Best(const std::vector<double>& samples) {
    return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
}

// How many times faster `tarnby` is than `baseline`; 0 when unmeasured.
inline double Ratio(double baseline, double tarnby) { return tarnby > 0 ? baseline / tarnby : 0; }

// Repeats `body` until a batch takes about `batchMs`; returns the count.
template <typename F>
int BatchSize(F body, double batchMs, int most) {
    const double start = NowMs();
    body();
    const double once = NowMs() - start;
    if (once <= 0) return most;
    return std::max(1, std::min(most, static_cast<int>(batchMs / once)));
}

// 100-ns units of a FILETIME as milliseconds.
inline double FileTimeMs(const FILETIME& t) {
    return static_cast<double>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                               t.dwLowDateTime) /
           10000.0;
}

// User plus kernel CPU time of a process so far, in milliseconds; -1 when unknown.
inline double ProcessCpuMs(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!::GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
    return FileTimeMs(kernel) + FileTimeMs(user);
}

}  // namespace tarnby::bench
