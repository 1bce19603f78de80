// A window's skin: the parts of a skin file (".bcv" under "ui\"), each under
// the id its name has in the window class's name table, with where it is
// drawn and where it reacts to the mouse.
#pragma once

#include "CGWSkinPartName.h"
#include "CGWDrawContext.h"
#include "CGWSkinParts.h"

#include <win32.h>

#include <cstdint>

class CGWImageSrcManager;

class CGWUiSkinManager {
 public:
  // Columns of a part row.
  static constexpr int kColumns = 23;
  // Name-table entries searched at most.
  static constexpr int kMaxNames = 100;

  virtual ~CGWUiSkinManager() = default;

  // Reads the file (below the engine file system's root when the engine's
  // services exist). False for a file that cannot be read or a head other than
  // "VUIS" version 2; the parts then stay as they were.
  bool Load(const char* bcvFile, const CGWSkinPartName* table);
  void Clear();
  int GetPartCount() const { return m_nLoaded; }
  const CGWSkinParts& Parts() const { return m_Parts; }
  // Registers part `index` in src under the part's id: file, texture rectangle, scale, colour, key colour.
  void AddPartImage(CGWImageSrcManager* src, int index) const;
  // Load, then every part's image registered with the image sources.
  bool LoadWithImages(const char* bcvFile, const CGWSkinPartName* table, CGWImageSrcManager* src);
  // Draws the image of the first part with the id into base moved by the part's offset.
  void DrawPart(CGWImageSrcManager* src, uint32_t partID, RECT base, CGWDrawContext* ctx) const;
  // The part's hit rectangle, relative to base, holds the point.
  bool PtInPart(int index, int x, int y, RECT base) const;

 private:
  class RowReader;

  // The id of the name, or false when the table lacks it.
  bool FindName(const char* name, const CGWSkinPartName* table, int32_t* id) const;

  int32_t m_nLastID = 0;
  int m_nLoaded = 0;
  CGWSkinParts m_Parts;
  int m_nNext = 0;
};
