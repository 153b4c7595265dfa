#pragma once
// Placing the table's controls on the main window.

void SetUpTableControls();
void LayoutTable();
void SizeTableAndLabels();
void LayoutCompact();
void ClearTable();
