// GDI component: fonts, text measuring and font resources, on FreeType.
// Face names resolve through the fonts the program added (AddFontResource*),
// then fontconfig, then the IPA fonts: the Japanese system faces map to
// IPAGothic, IPAMincho and their proportional P variants, and a face nobody
// has falls back to IPAGothic (fixed pitch) or IPAPGothic. Glyph pixels differ
// from Windows; the metrics follow the Windows rules (a negative height is the
// character height, a positive one the cell height; the cell is the OS/2
// table's Windows ascent plus descent).
#pragma once

#include "types.h"

#define LF_FACESIZE 32

// GDI colours are 0x00BBGGRR.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

// Weights.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_SEMIBOLD 600
#define FW_BOLD 700

// Character sets.
#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136

#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0

// Qualities: non-antialiased glyphs are one bit deep, the others 8-bit coverage.
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

// Pitches (low two bits of lfPitchAndFamily).
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00

typedef struct tagLOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA;

typedef struct tagLOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *LPLOGFONTW;

// A font of the description, or null (ERROR_INVALID_PARAMETER) for a null
// description. The face name is 8-bit text in code page 932 for the A forms.
// Width, escapement, orientation, italic, underline and strike-out are kept
// for GetObjectA but do not change the glyphs.
HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName);

// SelectObject, DeleteObject and GetObjectA (gdi.h) take fonts too.

#define SYSTEM_FONT 13
#define DEFAULT_GUI_FONT 17

typedef struct tagTEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICA, *LPTEXTMETRICA;

typedef struct tagTEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  WCHAR tmFirstChar;
  WCHAR tmLastChar;
  WCHAR tmDefaultChar;
  WCHAR tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
} TEXTMETRICW, *LPTEXTMETRICW;

// tmPitchAndFamily bits; TMPF_FIXED_PITCH set means a variable-pitch font.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04

// Metrics of the font selected into the context.
BOOL GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);

// Width: the characters' advances plus the character extra for each; height:
// the font's cell height. 8-bit text is code page 932. FALSE for a null size
// or text with a non-zero length, or a negative length.
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int length, LPSIZE size);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size);

// Extra pixels after every character, 0 for a new context.
int GetTextCharacterExtra(HDC dc);  // 0x80000000 for a null context
int SetTextCharacterExtra(HDC dc, int extra);

// Text colours and background mode of a context (black text on a white,
// opaque background for a new one). The setters return the previous value,
// CLR_INVALID or 0 for a null context.
#define CLR_INVALID 0xFFFFFFFF
#define TRANSPARENT 1
#define OPAQUE 2
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// Text alignment: only TA_TOP | TA_LEFT (0) is drawn; SetTextAlign keeps the
// value and returns the previous one.
#define TA_LEFT 0
#define TA_TOP 0
#define TA_NOUPDATECP 0
UINT SetTextAlign(HDC dc, UINT align);

// Font resources. CreateScalableFontResourceA writes the resource file as a
// small file of the layer's own naming the font file (the font path is the
// folder joined with the file when a folder is given); it fails with
// ERROR_FILE_EXISTS when the resource file exists and ERROR_FILE_NOT_FOUND
// when FreeType cannot open the font. AddFontResource* take such a resource
// file or a font file and make every family name of its faces (in every
// language the file names it) known to CreateFont*; the result is the number
// of faces added, 0 on failure. Fonts added without FR_PRIVATE are still seen
// by this process only. Each add is counted; the faces leave with the last
// remove of the same file name.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20
BOOL CreateScalableFontResourceA(DWORD hidden, LPCSTR resourceFile, LPCSTR fontFile, LPCSTR currentPath);
int AddFontResourceA(LPCSTR fileName);
int AddFontResourceExA(LPCSTR fileName, DWORD flags, LPVOID reserved);
BOOL RemoveFontResourceA(LPCSTR fileName);
BOOL RemoveFontResourceExA(LPCSTR fileName, DWORD flags, LPVOID reserved);

// Text drawing into the DIB section selected into a memory context or on a
// window's surface through its context (gdi.h), at the cell's top-left corner: glyph coverage blends the text colour over the
// pixels (antialiased edges stay opaque blends, as on Windows); an opaque
// background mode fills the text's cells with the background colour first.
// ETO_OPAQUE fills the rectangle with the background colour (also with no
// text), ETO_CLIPPED keeps the drawing inside it. `dx` gives each
// character's advance when not null. 8-bit text is code page 932. FALSE for
// a context with nothing to draw on (no DIB section selected, the screen),
// null text with a count, or (TextOut) a negative count.
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
BOOL ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                 const INT* dx);
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
BOOL TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
// Drawing is done when the call returns: TRUE, nothing waits.
BOOL GdiFlush();
// Only MM_TEXT (one logical unit a pixel) exists; other modes fail with 0.
#define MM_TEXT 1
int SetMapMode(HDC dc, int mode);
