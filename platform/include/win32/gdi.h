// GDI component: device contexts, paint records and stock objects.
// Window device contexts are bookkeeping only: nothing is drawn through them
// here (the game presents through Direct3D).
#pragma once

#include "types.h"
#include "gdi_font.h"

// The record BeginPaint fills and EndPaint takes back.
typedef struct tagPAINTSTRUCT {
  HDC hdc;
  BOOL fErase;  // true when the background was not erased by WM_ERASEBKGND
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
} PAINTSTRUCT, *LPPAINTSTRUCT;

// Stock objects (SYSTEM_FONT and DEFAULT_GUI_FONT are in gdi_font.h).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH

// The stock object of the given index, or null for an index the layer does
// not have.
HGDIOBJ GetStockObject(int index);

// A device context of a window's client area, or of the whole screen for a
// null window; given back with ReleaseDC (1 when it was open, else 0).
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

// GetDeviceCaps indexes.
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define VREFRESH 116
// The display behind every context: the desktop's size in pixels, 32 bits per
// pixel, 96 dots per inch and the host's refresh rate (headless: 60; 0,
// Windows' answer for the hardware's default rate, when the display does not
// tell). Other indexes give 0.
int GetDeviceCaps(HDC dc, int index);

// A palette colour; Direct3D keeps alpha in peFlags.
typedef struct tagPALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;
