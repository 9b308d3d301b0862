// The few file operations the program needs. Paths are UTF-8 with backslashes,
// of any length: a deep folder works or fails cleanly, it never overflows a buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tarnby {

class IFileStore {
  public:
    IFileStore() = default;
    IFileStore(const IFileStore&) = delete;
    IFileStore& operator=(const IFileStore&) = delete;
    virtual ~IFileStore() = default;

    // Opens the file for appending (creating it empty when missing), writes
    // nothing, and returns its length; -1 when it cannot be opened.
    virtual std::int64_t OpenForAppendLength(const std::string& path) = 0;
    // True when something exists at `path`, readable or not.
    virtual bool Exists(const std::string& path) = 0;
    // Reads the whole file; false when it cannot.
    virtual bool ReadAll(const std::string& path, std::vector<std::uint8_t>& bytes) = 0;
    // Writes the bytes to a temporary file in the same folder, flushes it and
    // replaces `path` with it in one step. On failure `path` is left as it was
    // and no temporary file remains.
    virtual bool ReplaceAtomically(const std::string& path, const std::uint8_t* data,
                                   std::size_t size) = 0;
    // Appends the bytes with one write at the file's end (creating the file
    // when missing), so lines of several writers never mix. Returns the
    // file's length after the write; -1 when nothing or not all was written.
    virtual std::int64_t Append(const std::string& path, const char* data, std::size_t size) = 0;
    // Renames `from` to `to`, replacing a file of that name; false on failure.
    virtual bool MoveReplacing(const std::string& from, const std::string& to) = 0;
};

}  // namespace tarnby
