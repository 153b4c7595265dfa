#pragma once
// The status bar along the bottom of the main window, the whose-turn label
// with its markers, and turning the opponent's hand face up or down.

class StatusBar;

// The panels' numbers.
enum StatusPanel : int {
    kPanelName = 1,
    kPanelSweep = 2,
    kPanelPlayerSweeps = 3,
    kPanelOpponentSweeps = 4,
    kPanelMatch = 5,
    kPanelRounds = 6,
    kPanelPlayerScore = 8,
    kPanelOpponentScore = 9,
    kPanelTime = 11,
    kPanelElapsed = 12,   // the last panel: the game clock
};

void CreateStatusPanels(StatusBar& bar);
void ResetStatusBar();
void UpdateStatusBar(bool refresh);
void ShowTurnIndicator();
void ShowOpponentHand(bool peek);
