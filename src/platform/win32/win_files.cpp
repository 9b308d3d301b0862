#include "platform/win32/win_files.h"

#include <windows.h>

#include "platform/win32/scoped_win.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

namespace {

// The folder part of a path, for the temporary file beside it.
std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return L".";
    if (slash == 0 || path[slash - 1] == L':') return path.substr(0, slash + 1);  // "\" or "C:\"
    return path.substr(0, slash);
}

bool WriteAll(HANDLE file, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!::WriteFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

std::int64_t WinFileStore::OpenForAppendLength(const std::string& path) {
    ScopedHandle file(::CreateFileW(Widen(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return -1;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) return -1;
    return size.QuadPart;
}

bool WinFileStore::ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    ScopedHandle file(::CreateFileW(Widen(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0 || size.QuadPart > 0x7FFFFFFF)
        return false;
    std::vector<std::uint8_t> data(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < data.size()) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), data.data() + done, static_cast<DWORD>(data.size() - done),
                        &got, nullptr)) {
            return false;
        }
        if (got == 0) break;  // the file shrank while we read it
        done += got;
    }
    data.resize(done);
    bytes = std::move(data);
    return true;
}

// Written beside the target, flushed, then moved over it in one step, so a
// failure at any point leaves the old file as it was.
bool WinFileStore::ReplaceAtomically(const std::string& path, const std::uint8_t* data,
                                     std::size_t size) {
    const std::wstring target = Widen(path);
    if (target.empty()) return false;
    wchar_t temp[MAX_PATH + 1] = {};
    // Creates the (empty) temporary file with a unique name in the target's folder.
    if (::GetTempFileNameW(FolderOf(target).c_str(), L"tby", 0, temp) == 0) return false;

    bool ok = false;
    {
        ScopedHandle file(::CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        ok =
            file.Valid() && WriteAll(file.Get(), data, size) && ::FlushFileBuffers(file.Get()) != 0;
        ok = file.Close() && ok;
    }
    ok = ok && ::MoveFileExW(temp, target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) ::DeleteFileW(temp);
    return ok;
}

bool WinFileStore::Exists(const std::string& path) {
    return ::GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tarnby::win32
