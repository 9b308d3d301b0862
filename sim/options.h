// The practice game's command line: window title and geometry, the seed and pace of the
// game, the screen to start on, the event log and a timed script of window actions.
#pragma once

#include <string>
#include <vector>

#include "game.h"

namespace practice {

struct ScriptStep {
    double atSeconds = 0;
    std::string action;  // minimize, restore, cover, uncover, close, reopen, focus, quit,
    std::string arg;     // page=WxH, move=X,Y (the part after '=')
};

struct Options {
    int title = 1;  // 1 to 4
    int pageWidth = 900, pageHeight = 640;
    bool hasPos = false;
    int posX = 0, posY = 0;
    bool minimized = false;
    bool focus = false;
    bool watchDesktop = true;  // also log clicks that land outside the page area
    GameOptions game;
    std::string start = "title";
    std::wstring logPath;
    double durationSeconds = 0;  // 0: run until closed
    int selfTestFrames = 0;      // > 0: play that many frames off-screen, check them, exit
    std::vector<ScriptStep> script;
    std::string error;  // set when the command line could not be read
};

Options ParseOptions(const std::vector<std::wstring>& args);
const wchar_t* WindowTitle(int n);
std::string Narrow(const std::wstring& s);

}  // namespace practice
