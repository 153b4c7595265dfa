#pragma once
// Copying the live game into the game record buffer and back.

void GameToRecord();
