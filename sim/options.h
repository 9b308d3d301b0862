// The practice game's command line: window title, geometry and display scale, the seed and
// pace of the game, the screen to start on, the event log and a timed script of window actions.
#pragma once

#include <string>
#include <vector>

#include "game.h"
#include "scaler.h"

namespace practice {

struct ScriptStep {
    double atSeconds = 0;
    std::string action;  // minimize, restore, cover, uncover, close, reopen, focus, quit,
    std::string arg;     // page=WxH, move=X,Y, zoom=Z, render=R (the part after '=')
};

struct Options {
    int title = 1;                          // 1 to 4
    int pageWidth = 900, pageHeight = 640;  // in game pixels: s times that on the screen
    double scale = 0;                       // > 0: forced display scale; 0: the window's dpi / 96
    PageDrawing render = PageDrawing::Gpu;  // how a scaled page is drawn (at first)
    int zoom = kNoZoom;                     // the browser's zoom, in thousandths (1100: 110 %)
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
// A zoom as the command line and the script give it ("1.1"), in thousandths; 0 when it is
// not a number from 0.25 to 5.
int ParseZoom(const std::string& text);
std::wstring WindowTitle(int n);  // title n of the game window (1 to 4)
std::string Narrow(const std::wstring& s);

}  // namespace practice
