// GDI component: device contexts, paint records, stock objects and filled
// rectangles. A window's device context draws on the surface of its top-level
// window, clipped to the window's visible client area; the surface is shown
// when the paint that drew on it ends and no window of it waits for paint.
// The screen's context (GetDC(null)) measures text but draws nothing.
#pragma once

#include "gdi_font.h"
#include "types.h"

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

// System colours and their brushes, in the layer's plain style (COLOR_*
// indexes in user.h); GetSysColor gives 0 and GetSysColorBrush null for an
// index the layer does not have.
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Filling and framing with a stock brush, a system colour brush or a system
// colour index plus one. 0 (FALSE) for a context with nothing to draw on, a
// null rectangle or a brush that paints nothing (the hollow brush).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);

// Three-dimensional edges: an outer and an inner one-pixel line, raised or
// sunken, on the sides the flags choose; BF_ADJUST leaves the rectangle
// inside the edge.
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_ADJUST 0x2000
BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags);
// A dotted frame drawn by inverting every other pixel: drawn twice, it is gone.
BOOL DrawFocusRect(HDC dc, const RECT* rect);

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

// Device-independent bitmaps.
#define BI_RGB 0L
#define DIB_RGB_COLORS 0
#define OBJ_BITMAP 7

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;  // positive: bottom-up rows
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
} BITMAPINFO;

typedef struct tagBITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;  // rows are padded to 4 bytes
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
} BITMAP;

// A memory device context, into which bitmaps and fonts are selected; text is
// drawn into its bitmap (gdi_font.h).
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// A DIB section of 16, 24 or 32 bits a pixel, uncompressed, its pixels
// zero-filled at *bits; null for other formats or sizes (at most 16384 a side).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Selects a bitmap into a memory context and answers the one it replaces
// (initially a 1x1 stock bitmap); selects a font into any context and answers
// the previous font (the stock system font at first); null for anything else.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a bitmap (FALSE while it is selected into a context) or a font (one
// still selected stays usable there until replaced); FALSE for an unknown object.
BOOL DeleteObject(HGDIOBJ object);
// The BITMAP record of a bitmap (the bytes written, 0 when `size` is short),
// or a font's LOGFONTA as requested (at most `size` bytes of it); a null
// buffer gives the record's size; 0 for an unknown object.
int GetObjectA(HANDLE object, int size, LPVOID out);
