// The folder of the running executable, as the user reads it.
#include "platform/win32/exe_folder.h"

#include <windows.h>

#include <vector>

#include "platform/win32/long_path.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

// The folder as the system gives it: no trailing backslash, except a drive's
// root, which keeps its own ("C:\").
std::string ExeFolder() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) {
            // Under Wine a program started from a deep folder may get its path in
            // the extended form; the user reads it without the prefix.
            const std::wstring path = PlainPath(std::wstring(buffer.data(), n));
            const auto slash = path.find_last_of(L'\\');
            if (slash == std::wstring::npos) return {};
            std::wstring dir = path.substr(0, slash);
            if (!dir.empty() && dir.back() == L':') dir += L'\\';
            return Narrow(dir);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace tarnby::win32
