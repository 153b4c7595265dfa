#pragma once
// Starting a game or the next round.

void NewGame();
