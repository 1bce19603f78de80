/*
 * Reads tiles, objects and animations of a field map straight from the file image. Load requests
 * the file, and Poll has to be called until it reports 1 with the image checked; until then
 * m_pImage is null and the counts are 0. The getters test the index, then that the record fits,
 * and only then copy its fields. GetObject and GetPart store file offsets in their results, which
 * lead on to parts and cells, so those results belong to the image they were read from.
 */
#include "CMapImageInfo.h"

#include "CDataImage.h"
#include "DataImage.h"

#include <Sys_ExLogFile.h>

namespace {

// Header fields.
constexpr uint32_t kBandAt = 12;
constexpr uint32_t kTileCountAt = 16;
constexpr uint32_t kTileTableAt = 20;
constexpr uint32_t kObjectCountAt = 24;
constexpr uint32_t kAnimTableAt = 28;
constexpr uint32_t kObjectTableAt = 32;
// Record sizes before their tables.
constexpr uint32_t kObjectHead = 24;
constexpr uint32_t kPartHead = 20;
constexpr uint32_t kAnimHead = 12;
constexpr uint32_t kFrameSize = 12;

}  // namespace

bool CMapImageInfo::Load(const char* pszFileName, qvk::CNSharedFileMap* pMap, bool bWait) {
  // Cleared before the request, so a refused one does not leave the readers on the previous file's
  // bytes.
  m_pImageBase = m_pImage = nullptr;
  m_nSize = 0;
  if (!m_File.Open(pszFileName, pMap, bWait)) return false;
  // The poll's result is not returned: true says that the request was accepted, and IsLoaded tells
  // whether the image passed.
  if (bWait) Poll();
  return true;
}

int32_t CMapImageInfo::Poll() {
  const int32_t state = m_File.PollData();
  if (state != 1 || !m_File.HasHandle()) return state;
  m_pImageBase = m_File.GetData();
  m_nSize = m_File.GetSize();
  // Asked before relocating, which would change the answer. The file is shared by name, so another
  // holder may have relocated it already, and the damage is then not logged again.
  const bool first = !CDataImage(m_pImageBase, m_nSize).IsRelocated();
  if (RelocateMapiImage(m_pImageBase, m_nSize) == 0) {
    m_pImage = nullptr;
    m_File.SetError();
    return -1;
  }
  // Must be set before LogDamage, which goes through the getters and they read m_pImage.
  m_pImage = m_pImageBase;
  if (first) LogDamage();
  return 1;
}

int32_t CMapImageInfo::GetBandWidth() const {
  return CDataImage(m_pImage, m_nSize).Read16(kBandAt);
}

int32_t CMapImageInfo::GetTileCount() const {
  const CDataImage image(m_pImage, m_nSize);
  return image.Read32(kTileTableAt) != 0 ? static_cast<int32_t>(image.CountAt(kTileCountAt)) : 0;
}

int32_t CMapImageInfo::GetObjectCount() const {
  return static_cast<int32_t>(CDataImage(m_pImage, m_nSize).CountAt(kObjectCountAt));
}

int32_t CMapImageInfo::GetAnimCount() const {
  const CDataImage image(m_pImage, m_nSize);
  const uint32_t table = image.RefAt(kAnimTableAt, 0, 4);
  // Animations yield tile indices, so without tiles their count is 0 as well.
  return table != 0 && GetTileCount() > 0 ? static_cast<int32_t>(image.CountAt(table)) : 0;
}

bool CMapImageInfo::GetTile(int32_t nTile, t_MapTile* pOut) const {
  if (nTile < 0 || nTile >= GetTileCount()) return false;
  const CDataImage image(m_pImage, m_nSize);
  // Summed in 64 bits so that a large offset cannot wrap past the check below. With the table at
  // 1000, tile 3 lies at 1000 + 32 * 3 = 1096.
  const uint64_t at =
      uint64_t{image.Read32(kTileTableAt)} + uint64_t{kTileSize} * static_cast<uint32_t>(nTile);
  if (!image.Holds(at, kTileSize)) return false;
  pOut->nImage = static_cast<int32_t>(image.Read32(at));
  pOut->wX = image.Read16(at + 4);
  pOut->wY = image.Read16(at + 6);
  pOut->wMiniColour = image.Read16(at + 8);
  pOut->nAnim = static_cast<int32_t>(image.Read32(at + 12));
  pOut->byFlags = image.Read8(at + 16);
  pOut->byAlpha = image.Read8(at + 20);
  pOut->byBlend = image.Read8(at + 21);
  return true;
}

bool CMapImageInfo::GetObject(int32_t nObject, t_MapObject* pOut) const {
  if (nObject < 0 || nObject >= GetObjectCount()) return false;
  const CDataImage image(m_pImage, m_nSize);
  // The object offsets stand in the header from byte 32 on: the one of object 2 is read at 32 + 4
  // * 2 = 40.
  const uint32_t at = image.RefAt(kObjectTableAt + 4 * static_cast<uint32_t>(nObject), 0, kObjectHead);
  if (at == 0) return false;
  const uint32_t parts = image.CountAt(at + 4);
  // The part offsets follow the object's 24-byte head, four bytes each, so 3 parts need 12 more
  // bytes.
  if (!image.Holds(uint64_t{at} + kObjectHead, uint64_t{parts} * 4)) return false;
  pOut->dwAt = at;
  pOut->nParts = static_cast<int32_t>(parts);
  pOut->rcExtent = {static_cast<LONG>(image.Read32(at + 8)), static_cast<LONG>(image.Read32(at + 12)),
                    static_cast<LONG>(image.Read32(at + 16)), static_cast<LONG>(image.Read32(at + 20))};
  return true;
}

bool CMapImageInfo::GetPart(const t_MapObject& object, int32_t nPart, t_MapPart* pOut) const {
  if (nPart < 0 || nPart >= object.nParts) return false;
  const CDataImage image(m_pImage, m_nSize);
  const uint32_t at =
      image.RefAt(object.dwAt + kObjectHead + 4 * static_cast<uint32_t>(nPart), object.dwAt, kPartHead);
  if (at == 0) return false;
  const auto width = static_cast<int32_t>(image.Read32(at + 8));
  const auto height = static_cast<int32_t>(image.Read32(at + 12));
  // Tested while still signed, since the casts below would turn a negative size into a huge one.
  if (width < 0 || height < 0) return false;
  const uint64_t cells = uint64_t(static_cast<uint32_t>(width)) * static_cast<uint32_t>(height);
  if (!image.Holds(uint64_t{at} + kPartHead, cells * kPartCellSize)) return false;
  pOut->dwCells = at + kPartHead;
  pOut->nType = static_cast<int32_t>(image.Read32(at));
  // A part without cells has no extent either, whatever its other size says.
  pOut->nWidth = cells == 0 ? 0 : width;
  pOut->nHeight = cells == 0 ? 0 : height;
  pOut->nAnchorX = static_cast<int16_t>(image.Read16(at + 16));
  pOut->nAnchorY = static_cast<int16_t>(image.Read16(at + 18));
  return true;
}

bool CMapImageInfo::GetPartCell(const t_MapPart& part, int32_t nColumn, int32_t nRow,
                                t_MapPartCell* pOut) const {
  if (nColumn < 0 || nRow < 0 || nColumn >= part.nWidth || nRow >= part.nHeight) return false;
  const CDataImage image(m_pImage, m_nSize);
  // Cells are stored row by row: in a part 5 wide, column 2 of row 1 is cell 1 * 5 + 2 = 7, which
  // starts 140 bytes after the first.
  const uint64_t at =
      part.dwCells + (uint64_t(static_cast<uint32_t>(nRow)) * static_cast<uint32_t>(part.nWidth) +
                      static_cast<uint32_t>(nColumn)) *
                         kPartCellSize;
  // Checked for each cell, because the part is a plain struct handed in by the caller.
  if (!image.Holds(at, kPartCellSize)) return false;
  pOut->nTile = static_cast<int32_t>(image.Read32(at));
  pOut->wFlags = image.Read16(at + 4);
  pOut->wShade = image.Read16(at + 6);
  pOut->byAlpha = image.Read8(at + 8);
  pOut->byBlend = image.Read8(at + 9);
  pOut->nDepth = static_cast<int32_t>(image.Read32(at + 12));
  return true;
}

uint32_t CMapImageInfo::AnimRecord(int32_t nAnim) const {
  if (nAnim < 0 || nAnim >= GetAnimCount()) return 0;
  const CDataImage image(m_pImage, m_nSize);
  const uint32_t table = image.RefAt(kAnimTableAt, 0, 4);
  // A four-byte count precedes the offsets, so the entry of animation 2 lies at table + 4 + 4 * 2
  // = table + 12.
  const uint64_t entry = uint64_t{table} + 4 + 4 * uint64_t(static_cast<uint32_t>(nAnim));
  if (!image.Holds(entry, 4)) return 0;
  const uint32_t record = image.RefAt(static_cast<uint32_t>(entry), 0, kAnimHead);
  if (record == 0) return 0;
  const uint32_t frames = image.CountAt(record);
  // Covering all frames here lets the callers read a frame after checking just its index.
  return image.Holds(uint64_t{record} + kAnimHead, uint64_t{frames} * kFrameSize) ? record : 0;
}

int32_t CMapImageInfo::GetAnimTile(int32_t nAnim, uint32_t dwTime) const {
  const uint32_t record = AnimRecord(nAnim);
  if (record == 0) return -1;
  const CDataImage image(m_pImage, m_nSize);
  if (image.CountAt(record) == 0) return -1;
  const uint32_t cycle = image.Read32(record + 4);
  // A cycle of 1000 turns time 2300 into 300; a cycle of 0 is kept away from the modulo.
  const uint32_t time = cycle != 0 ? dwTime % cycle : 0;
  const int32_t frame = FindSortedRecord(m_pImage + record, m_nSize - record, static_cast<int32_t>(time));
  if (frame < 0) return -1;
  return static_cast<int32_t>(image.Read32(record + kAnimHead + kFrameSize * static_cast<uint32_t>(frame)));
}

int32_t CMapImageInfo::GetAnimFrameCount(int32_t nAnim) const {
  const uint32_t record = AnimRecord(nAnim);
  return record == 0 ? 0 : static_cast<int32_t>(CDataImage(m_pImage, m_nSize).CountAt(record));
}

int32_t CMapImageInfo::GetAnimFrameTile(int32_t nAnim, int32_t nFrame) const {
  // A missing animation has 0 frames and ends here, so AnimRecord below does not return 0.
  if (nFrame < 0 || nFrame >= GetAnimFrameCount(nAnim)) return -1;
  const CDataImage image(m_pImage, m_nSize);
  return static_cast<int32_t>(
      image.Read32(AnimRecord(nAnim) + kAnimHead + kFrameSize * static_cast<uint32_t>(nFrame)));
}

void CMapImageInfo::LogDamage() const {
  qvk::CNLogFile* log = qvk::NGetGlobalLog();
  if (!log) return;
  const char* name = GetFileName().c_str();
  const CDataImage image(m_pImage, m_nSize);
  const int32_t tiles = GetTileCount();
  t_MapTile tile;
  // Tile records lie one after another, so when the last one fits, the earlier ones do too.
  if (tiles > 0 && !GetTile(tiles - 1, &tile))
    log->Printf("Field map info %s: the tile table does not hold its %d tiles", name, tiles);
  for (int32_t o = 0; o < GetObjectCount(); ++o) {
    t_MapObject object;
    if (!GetObject(o, &object)) {
      log->Printf("Field map info %s: object %d refused, it does not fit the file", name, o);
      continue;
    }
    t_MapPart part;
    for (int32_t k = 0; k < object.nParts; ++k)
      if (!GetPart(object, k, &part))
        log->Printf("Field map info %s: part %d of object %d refused, it does not fit the file", name, k, o);
  }
  for (int32_t a = 0; a < GetAnimCount(); ++a)
    if (AnimRecord(a) == 0)
      log->Printf("Field map info %s: animation %d refused, it does not fit the file", name, a);
}
