#pragma once
// Placing the table's controls on the main window.

inline int gCardWidth = 71;
inline int gCardHeight = 96;

void SetUpTableControls();
void LayoutTable();
void SizeTableAndLabels();
void LayoutCompact();
void ClearTable();
void LoadTablePictures();
