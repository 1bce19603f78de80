// The map image info of a field map ("MAPI", version 5): what the numbers in
// the map's layers stand for. Tiles (32-byte records: an image of the field's
// bank, possibly animated) and objects (parts laid over a block of cells
// around the cell that holds the object). The image is read whole, checked
// once and used in place; every reader checks its index and that the record
// lies inside the file, and treats anything else as absent. Records that do
// not fit the file are named in the log when the image is first checked.
#pragma once

#include "CSharedDataImage.h"

#include <win32.h>

#include <cstdint>
#include <string>

namespace qvk {
class CNSharedFileMap;
}

// A tile record.
struct t_MapTile {
  int32_t nImage = -1;  // image number in the bank; -1 draws nothing
  uint16_t wX = 0;      // the tile's pixels in its image
  uint16_t wY = 0;
  uint16_t wMiniColour = 0;  // A1R5G5B5 colour of the field's mini map
  int32_t nAnim = -1;        // animation index; -1 not animated
  uint8_t byFlags = 0;       // bit 0 blocks the cell of a tile layer
  uint8_t byAlpha = 0;
  uint8_t byBlend = 0;
};

// An object record: its parts and its extent in cells around its layer cell.
struct t_MapObject {
  uint32_t dwAt = 0;  // the record's offset in the file
  int32_t nParts = 0;
  RECT rcExtent{};
};

// A part of an object: a grid of part cells whose anchor lies on the
// object's layer cell.
struct t_MapPart {
  static constexpr int32_t kOverlay = 1;  // shades the cells and draws over characters

  uint32_t dwCells = 0;  // offset of the first part cell
  int32_t nType = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  int16_t nAnchorX = 0;
  int16_t nAnchorY = 0;

  bool IsOverlay() const { return nType == kOverlay; }
};

// A part cell (20 bytes).
struct t_MapPartCell {
  int32_t nTile = -1;   // -1: empty
  uint16_t wFlags = 0;  // base parts: bit 0 blocks the covered cell, bit 1 opens it
  uint16_t wShade = 0;  // overlay parts: bits 0-2 are the shade bands
  uint8_t byAlpha = 0;
  uint8_t byBlend = 0;
  int32_t nDepth = 0;
};

class CMapImageInfo {
 public:
  static constexpr uint32_t kTileSize = 32;
  static constexpr uint32_t kPartCellSize = 20;

  CMapImageInfo() = default;
  CMapImageInfo(const CMapImageInfo&) = delete;
  CMapImageInfo& operator=(const CMapImageInfo&) = delete;

  // Releases the previous file and requests this one (shared by name; with
  // bWait loaded at once and polled). False without error for no map or no
  // name, with the error set when the request gives no handle.
  bool Load(const char* pszFileName, qvk::CNSharedFileMap* pMap, bool bWait);
  // -1 error, 0 still loading, 1 ready (or nothing requested). The first
  // poll that sees the bytes checks the image (magic "MAPI", version 5).
  int32_t Poll();
  bool IsError() const { return m_File.IsError(); }
  // The image has passed its check.
  bool IsLoaded() const { return m_pImage != nullptr; }
  const std::string& GetFileName() const { return m_File.GetName(); }

  // The edge band of the shade test in pixels; 0 without an image.
  int32_t GetBandWidth() const;
  // The header's counts; 0 without an image (and tiles without a tile table).
  int32_t GetTileCount() const;
  int32_t GetObjectCount() const;
  int32_t GetAnimCount() const;

  // The record of an index; false for an index out of range or a record that
  // does not fit the file.
  bool GetTile(int32_t nTile, t_MapTile* pOut) const;
  bool GetObject(int32_t nObject, t_MapObject* pOut) const;
  bool GetPart(const t_MapObject& object, int32_t nPart, t_MapPart* pOut) const;
  bool GetPartCell(const t_MapPart& part, int32_t nColumn, int32_t nRow, t_MapPartCell* pOut) const;
  // The tile index an animation shows at a time in milliseconds within its
  // cycle; -1 for no such animation or frame. A cycle of 0 shows frame 0.
  int32_t GetAnimTile(int32_t nAnim, uint32_t dwTime) const;
  // The frames of an animation (0 when it does not exist) and the tile
  // index of one of them (-1 outside them).
  int32_t GetAnimFrameCount(int32_t nAnim) const;
  int32_t GetAnimFrameTile(int32_t nAnim, int32_t nFrame) const;

 private:
  // The offset of an animation record holding all its frames; 0 for none.
  uint32_t AnimRecord(int32_t nAnim) const;
  // Names in the log every record that does not fit the file.
  void LogDamage() const;

  CSharedDataImage m_File;  // name, error, shared file map and handle
  uint8_t* m_pImageBase = nullptr;
  uint8_t* m_pImage = nullptr;  // null until checked
  uint32_t m_nSize = 0;
};
