#pragma once
// The menu bar's four regions, in pixels of the bar picture. A click opens the
// menu of the region it falls in: x strictly between left and right, y
// strictly between kMenuBandTop and kMenuBandBottom. The art draws each menu's
// name over its region. No dependencies: the art generator reads it too.

struct MenuBarArea {
    int left;
    int right;
    const char* name;
};

inline constexpr MenuBarArea kMenuBarRegions[4] = {
    {31, 183, "Game"}, {195, 335, "Settings"}, {348, 491, "Internet"}, {500, 649, "Help"}};
inline constexpr int kMenuBandTop = 22;
inline constexpr int kMenuBandBottom = 60;
