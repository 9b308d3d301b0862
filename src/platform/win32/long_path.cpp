// Builds the extended "\\?\" forms of local and UNC paths, so that folders
// deeper than MAX_PATH reach the file functions whole.
#include "platform/win32/long_path.h"

#include <windows.h>

namespace tarnby::win32 {

namespace {

constexpr const wchar_t* kExtendedPrefix = L"\\\\?\\";
constexpr const wchar_t* kExtendedUncPrefix = L"\\\\?\\UNC\\";

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// GetFullPathNameW sized to the answer: the first call says how long it is.
std::wstring FullPath(const std::wstring& path) {
    std::wstring full;
    DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    while (needed > 0) {
        full.assign(needed, L'\0');
        const DWORD got = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
        if (got == 0) return {};
        if (got < needed) {  // fitted: `got` excludes the terminating zero
            full.resize(got);
            return full;
        }
        needed = got;  // the path changed under us; ask again with the new size
    }
    return {};
}

}  // namespace

std::wstring ExtendedPath(const std::wstring& path) {
    if (path.empty()) return {};
    if (StartsWith(path, kExtendedPrefix)) return path;
    const std::wstring full = FullPath(path);
    if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') {
        // "\\.\device" paths are left alone; "\\server\share" becomes "\\?\UNC\server\share".
        if (full.size() >= 3 && (full[2] == L'.' || full[2] == L'?')) return full;
        return kExtendedUncPrefix + full.substr(2);
    }
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return kExtendedPrefix + full;
    return full;
}

std::wstring PlainPath(const std::wstring& path) {
    if (StartsWith(path, kExtendedUncPrefix)) return L"\\\\" + path.substr(8);
    if (StartsWith(path, kExtendedPrefix)) return path.substr(4);
    return path;
}

}  // namespace tarnby::win32
