// The settings file's and the play log's operations with CreateFileW and friends; UTF-8 paths.
#pragma once

#include "platform/files.h"

namespace tarnby::win32 {

class WinFileStore final : public IFileStore {
  public:
    std::int64_t OpenForAppendLength(const std::string& path) override;
    bool Exists(const std::string& path) override;
    bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) override;
    bool ReplaceAtomically(const std::string& path, const std::uint8_t* data,
                           std::size_t size) override;
    std::int64_t Append(const std::string& path, const char* data, std::size_t size) override;
    bool MoveReplacing(const std::string& from, const std::string& to) override;
};

}  // namespace tarnby::win32
