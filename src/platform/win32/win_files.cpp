// The file store on Windows: whole-file reads, replacement through a temporary
// file, single-write appends and moves, all through long paths.
#include "platform/win32/win_files.h"

#include <windows.h>

#include <string>

#include "platform/win32/long_path.h"
#include "platform/win32/scoped_win.h"
#include "platform/win32/text.h"

namespace tarnby::win32 {

namespace {

// Every path goes to the file functions in its extended form, so a folder of
// any depth works (or fails with an error) like any other.
std::wstring FilePath(const std::string& utf8) { return ExtendedPath(Widen(utf8)); }

// A new, empty file beside `target` with a name of its own ("<target>.<n>.tmp").
// The name is built in a string of the target's length: GetTempFileNameW would
// write it into a MAX_PATH buffer, which a deep folder overflows under Wine.
ScopedHandle CreateTempBeside(const std::wstring& target, std::wstring& temp) {
    const DWORD seed = ::GetCurrentProcessId() * 7919u + ::GetTickCount();
    for (DWORD attempt = 0; attempt < 100; ++attempt) {
        temp = target + L"." + std::to_wstring((seed + attempt) & 0xFFFFu) + L".tmp";
        ScopedHandle file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file.Valid()) return file;
        const DWORD error = ::GetLastError();
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    temp.clear();
    return ScopedHandle(nullptr);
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
    ScopedHandle file(::CreateFileW(FilePath(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return -1;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size)) return -1;
    return size.QuadPart;
}

bool WinFileStore::ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) {
    ScopedHandle file(::CreateFileW(FilePath(path).c_str(), GENERIC_READ,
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
    const std::wstring target = FilePath(path);
    if (target.empty()) return false;
    std::wstring temp;
    bool ok = false;
    {
        ScopedHandle file = CreateTempBeside(target, temp);
        if (!file.Valid()) return false;
        ok = WriteAll(file.Get(), data, size) && ::FlushFileBuffers(file.Get()) != 0;
        ok = file.Close() && ok;
    }
    ok = ok && ::MoveFileExW(temp.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) ::DeleteFileW(temp.c_str());
    return ok;
}

// FILE_APPEND_DATA without FILE_WRITE_DATA: the system moves every write to
// the end of the file as one piece, whoever else appends at the same time.
std::int64_t WinFileStore::Append(const std::string& path, const char* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return -1;
    ScopedHandle file(::CreateFileW(FilePath(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return -1;
    DWORD written = 0;
    if (!::WriteFile(file.Get(), data, static_cast<DWORD>(size), &written, nullptr) ||
        written != size) {
        return -1;
    }
    LARGE_INTEGER length{};
    if (!::GetFileSizeEx(file.Get(), &length)) return -1;
    return length.QuadPart;
}

bool WinFileStore::MoveReplacing(const std::string& from, const std::string& to) {
    return ::MoveFileExW(FilePath(from).c_str(), FilePath(to).c_str(), MOVEFILE_REPLACE_EXISTING) !=
           0;
}

bool WinFileStore::Exists(const std::string& path) {
    return ::GetFileAttributesW(FilePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tarnby::win32
