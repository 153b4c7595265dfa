#pragma once
// Placing the table's controls on the main window, in the normal and the
// compact layout, and drawing the whole table from the game state.
//
// Positions are computed in fractional pixels and placed on whole pixels by
// ToPixel (halves go up: 246.5 becomes 247).

// The table in the normal layout.
constexpr int kTableWidth = 564;
constexpr int kTableHeight = 246;
// The compact layout's table is lower, and its cards stand this many pixels higher.
constexpr int kCompactTableHeight = 217;
constexpr int kCompactShift = 45;
// A card, as the card sheets hold it and the card boxes show it.
constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;

#include "game/modGlobals.h"

// The module's shared variables, one group (see SharedGroup in modGlobals.h).
struct LayoutShared {
    int gCardWidth = kCardWidth;
    int gCardHeight = kCardHeight;
    // (n, 0) left and (n, 1) top of table box n in the normal layout.
    int gCenterPos[13][2] = {};
};
inline SharedGroup<LayoutShared> gLayoutShared;
inline auto& gCardWidth = gLayoutShared.Values.gCardWidth;
inline auto& gCardHeight = gLayoutShared.Values.gCardHeight;
inline auto& gCenterPos = gLayoutShared.Values.gCenterPos;

void SetUpTableControls();
void LayoutTable();
void SizeTableAndLabels();
void LayoutCompact();
void PlaceCenterCards();
void ShowTableCaptions(bool visible);
// Sizes the game's end notice to its text; run again whenever its text changes.
void FitMatchLabel();
// Gives the message and the turn label the room the table leaves them (the
// turn label left of the table, the message above it and clear of the logo);
// run again whenever the logo is shown or hidden.
void FitTableMessages();
// Whether the stock has been dealt out: empty while cards are in the hands,
// on the table or captured. An empty stock before any deal (a cleared table)
// is still the whole undealt stock and shows a back.
bool StockDealtOut();
void RedrawTable();
void ClearTable();
void DrawBuildPile(int pile, int value);
void LoadTablePictures();
void ReloadTablePictures();
