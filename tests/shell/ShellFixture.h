#pragma once
// The dialogs of the application shell, opened over the real main window of
// an installed folder whose current player is "Ann".

#include "tests/game/GameFixture.h"

#include <QString>

class QWidget;

class ShellTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A game record holding a game (whose turn it is, a card in the hand) and
    // a description, as a save leaves it.
    static GameRecord SavedGame(const QString& description, int turn = 1);
};

// A left click in the middle of a control, as the user makes it.
void Click(QWidget* control);
