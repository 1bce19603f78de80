// Resource numbers of the client program.
#pragma once

#define IDS_APP_CLASSNAME 505  // class name and caption of the main window
#define IDR_MAIN_ACCEL 503
#define IDB_SYSTEM_FONT 507  // the bitmap font of font id 4
#define IDI_MAIN_LARGE 528
#define IDI_MAIN_SMALL 529
#define IDM_TOGGLE_FULLSCREEN 32801  // Alt+Return
