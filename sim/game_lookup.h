// The game's browser window seen from outside through Win32, as Tarnby's main tick
// finds it: the first of the game's titles a top-level window carries, then its
// page area. For the practice game and the tools that watch or drive the game.
#pragma once

#include <windows.h>

#include <cstring>
#include <string>

#include "input/game_window_facts.h"

namespace practice {

// The wide form of one of the game window's texts, which are plain ASCII.
inline std::wstring Wide(const char* ascii) { return {ascii, ascii + std::strlen(ascii)}; }

// The game's browser window, or nullptr.
inline HWND FindGame() {
    for (const char* title : tarnby::kGameWindowTitles)
        if (HWND game = ::FindWindowA(nullptr, title)) return game;
    return nullptr;
}

// The page area of a game window (nullptr when either is missing).
inline HWND FindPageArea(HWND game) {
    return game ? ::FindWindowExA(game, nullptr, tarnby::kPageAreaClass, nullptr) : nullptr;
}

}  // namespace practice
