// Writing the practice game's JSON-lines record (see event_log.h).
#include "event_log.h"

#include <windows.h>

namespace practice {

GameRecord::GameRecord() : start_(::GetTickCount64()) {}

std::int64_t GameRecord::Now() const {
    return static_cast<std::int64_t>(::GetTickCount64() - start_);
}

// Appends one JSON object per line to a file whose handle is held from a successful Open until
// destruction; before that, Write does nothing.
EventLog::~EventLog() {
    if (file_) ::CloseHandle(file_);
}

bool EventLog::Open(const std::wstring& path) {
    std::wstring p = path;
    // Only applies where a drive Z: exists: "/tmp/x.log" becomes "Z:\tmp\x.log".
    if (!p.empty() && p[0] == L'/' && ::GetDriveTypeW(L"Z:\\") != DRIVE_NO_ROOT_DIR) {
        for (wchar_t& c : p)
            if (c == L'/') c = L'\\';
        p = L"Z:" + p;
    }
    // Append access puts each write at the end of the file, and the sharing flags let others read
    // or delete it meanwhile.
    HANDLE file = ::CreateFileW(p.c_str(), FILE_APPEND_DATA,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    file_ = file;
    return true;
}

void EventLog::Write(std::int64_t ms, const std::string& fields) {
    if (!file_) return;
    // The fields must already be valid JSON members, with text passed through JsonQuote.
    std::string line = "{\"t\":" + std::to_string(ms) + "," + fields + "}\n";
    DWORD written = 0;
    ::WriteFile(file_, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string JsonQuote(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

}  // namespace practice
