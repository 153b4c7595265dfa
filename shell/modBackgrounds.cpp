#include "shell/modBackgrounds.h"

// The backgrounds are not built yet: no picture is shown and the table and the
// window keep their colours.
void ApplyBackground(int, int&) {}
