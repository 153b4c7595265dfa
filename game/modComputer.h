#pragma once
// The computer opponent.

void ComputerTurn();
