#pragma once
// Pictures on the table and on the main window, from the user's
// "Backgrounds" folder.

// Shows picture index of the background list on target 1 (the table) or 2
// (the main window); an index that fails to load is replaced by the fallback.
void ApplyBackground(int target, int& index);
