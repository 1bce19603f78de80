/*
 * Provides an InitCommonControls that does nothing, so calling it registers no window class.
 */
#include <commctrl.h>

void InitCommonControls() {}
