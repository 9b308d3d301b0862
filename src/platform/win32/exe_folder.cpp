// The running executable's path, and its folder as the user reads it.
#include "platform/win32/exe_folder.h"

#include <windows.h>

#include <vector>

#include "platform/win32/long_path.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

std::wstring ExePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(buffer.size() * 2);
    }
}

// The folder as the system gives it: no trailing backslash, except a drive's
// root, which keeps its own ("C:\").
std::string ExeFolder() {
    // Under Wine a program started from a deep folder may get its path in the
    // extended form; the user reads it without the prefix.
    const std::wstring path = PlainPath(ExePath());
    const auto slash = path.find_last_of(L'\\');
    if (slash == std::wstring::npos) return {};
    std::wstring dir = path.substr(0, slash);
    if (!dir.empty() && dir.back() == L':') dir += L'\\';
    return Narrow(dir);
}

}  // namespace tarnby::win32
