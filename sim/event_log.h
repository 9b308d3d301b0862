// The practice game's record: one JSON object a line, written through to the file at once
// so that a test can read it while the game runs or after it was killed.
#pragma once

#include <cstdint>
#include <string>

namespace practice {

class EventLog {
  public:
    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends to the file; a Unix path ("/tmp/x.log") is taken on Wine's drive Z:.
    bool Open(const std::wstring& path);
    // Writes {"t":<ms since start>,<fields>}.
    void Write(std::int64_t ms, const std::string& fields);

  private:
    void* file_ = nullptr;  // the open file's handle
};

// The record as the game's parts write it: each line stamped with the milliseconds since
// the game started, the game's own clock.
class GameRecord {
  public:
    GameRecord();
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;

    bool Open(const std::wstring& path) { return log_.Open(path); }
    std::int64_t Now() const;
    void Log(const std::string& fields) { log_.Write(Now(), fields); }

  private:
    EventLog log_;
    std::uint64_t start_;  // the tick count when the game started
};

// A JSON string literal of s (control characters dropped).
std::string JsonQuote(const std::string& s);

}  // namespace practice
