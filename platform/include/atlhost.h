// The ActiveX host: the window class "AtlAxWin71". A window of that class
// created with the text "Shell.Explorer" holds the layer's web-browser
// control (exdisp.h), which the registered message "WM_ATLGETCONTROL"
// hands out as its IUnknown (not counted). Other control names give a
// window with no control.
#pragma once

#include <win32.h>

// Registers the host window class for the program; TRUE when it is there.
BOOL AtlAxWinInit();
// Unregisters it; windows of the class must be gone.
BOOL AtlAxWinTerm();
