// A program's resources as code: Linux programs carry no resource section,
// so each program hands the layer a table that LoadStringA, LoadIconA,
// LoadCursorA, LoadAcceleratorsA and the dialog functions read for its module handle.
#pragma once

#include <win32.h>

#include <span>
#include <vector>

namespace layer {

// One string of the string table, in code page 932.
struct StringResource {
  UINT id;
  const char* text;
};

// One colour of a pixel picture: the character that stands for it and its ARGB value.
struct PixelColour {
  char key;
  uint32_t argb;
};

// An icon or cursor drawn as rows of characters, one per pixel, top row first.
struct ImageResource {
  WORD id;
  int width;
  int height;
  const char* const* rows;
  std::span<const PixelColour> colours;
  int hotX;  // cursors only
  int hotY;
};

// A two-colour bitmap: rows top first, each (width + 7) / 8 bytes with the
// high bit leftmost; a clear bit takes colours[0], a set bit colours[1]
// (0x00RRGGBB, as a 1-bit bitmap's palette).
struct BitmapResource {
  WORD id;
  int width;
  int height;
  std::span<const uint8_t> bits;
  uint32_t colours[2];
};

struct AcceleratorResource {
  WORD id;
  std::span<const ACCEL> entries;
};

// One control of a dialog template; position and size in dialog units.
struct DialogItemResource {
  int id;
  const char* className;  // "BUTTON", "EDIT", "STATIC", "COMBOBOX" or a registered class
  const char* text;       // code page 932
  DWORD style;            // WS_CHILD and WS_VISIBLE are the caller's to give
  DWORD exStyle;
  short x, y, cx, cy;
};

// A dialog template: the window's style, its size in dialog units, the font
// whose size sets the dialog units, and the controls in tab order.
struct DialogResource {
  WORD id;
  const char* title;  // code page 932
  DWORD style;
  DWORD exStyle;
  short cx, cy;
  const char* fontFace;  // code page 932
  WORD pointSize;
  BOOL italic;
  BYTE charSet;
  std::span<const DialogItemResource> items;
};

struct ResourceTable {
  std::span<const StringResource> strings;
  std::span<const ImageResource> icons;
  std::span<const ImageResource> cursors;
  std::span<const AcceleratorResource> accelerators;
  std::span<const DialogResource> dialogs = {};
  std::span<const BitmapResource> bitmaps = {};
};

// Binds a table to a module handle (null: the program's module); a null table
// unbinds. The table must outlive the binding.
void RegisterResources(HINSTANCE module, const ResourceTable* table);

// The table's lookups; null when the module has no table or no such entry.
// An id given as a name (not an integer resource) finds nothing.
const StringResource* FindString(HINSTANCE module, UINT id);
const ImageResource* FindIcon(HINSTANCE module, LPCSTR name);
const ImageResource* FindCursor(HINSTANCE module, LPCSTR name);
const AcceleratorResource* FindAccelerators(HINSTANCE module, LPCSTR name);
const DialogResource* FindDialog(HINSTANCE module, LPCSTR name);
const BitmapResource* FindBitmap(HINSTANCE module, LPCSTR name);

// The picture as ARGB pixels, top row first; characters without a colour are transparent.
std::vector<uint32_t> DecodeImage(const ImageResource& image);

}  // namespace layer
