// The saved display options applied at the start of the start-up mode.
#pragma once

// In a window: moves the main window to the saved position kept inside the
// desktop, or centres it when none is saved (its size stays), then asks the main window for the display the option Windowed
// names at the standard size.
void ApplyDisplayOptions();
