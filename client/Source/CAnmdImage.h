// The content of a checked sprite-animation image ("ANMD"): cells made of
// parts, animations made of tracks of timed keys. The image keeps its stored
// offsets; every look-up tests the record it reaches against the image's
// size, so an index or a key outside the data gives none (0 or -1).
#pragma once

#include "CDataImage.h"

#include <d3d9types.h>

#include <cstdint>
#include <memory>
#include <vector>

class CAnmdImageCache;

// Part types of a cell.
enum : uint16_t {
  ANMD_PART_IMAGE = 0,
  ANMD_PART_HIT1 = 1,
  ANMD_PART_HIT2 = 2,
  ANMD_PART_NEST = 3,
  ANMD_PART_ANIM = 4,
};

// One cell part, its fields by type (the others left 0).
struct t_AnmdCellPart {
  uint16_t nType = 0xFFFF;
  // Image (0), nested (3) and animation (4) parts; the hit boxes' left/top.
  int16_t x = 0, y = 0;
  float fScaleX = 1.0f, fScaleY = 1.0f, fRotation = 0.0f, fAlpha = 1.0f;
  uint16_t nBlend = 0;
  uint16_t nSrcLeft = 0, nSrcTop = 0, nWidth = 0, nHeight = 0;
  uint16_t nImage = 0, nFlip = 0;
  // Hit boxes (1, 2).
  int16_t nHitWidth = 0, nHitHeight = 0;
  // Nested references (3): layer, sub-type, cell or track id, animation, flag bits.
  uint16_t nLayer = 0, nSubType = 0, nRef = 0, nAnim = 0, nFlags = 0;
  // Animation of the same layer (4).
  int16_t nAnimIndex = 0;
  bool bLoop = false;
};

struct t_AnmdTrack {
  uint16_t nType = 0;
  uint16_t nStride = 0;
  int32_t nLength = 0;
  uint32_t dwFlags = 0;
  uint32_t dwId = 0;
  uint16_t nKeyCount = 0;
  uint16_t nLoopStart = 0;
  bool Loops() const { return (dwFlags & 1) != 0; }
};

struct t_AnmdKey {
  int32_t nStart = 0;
  int16_t x = 0, y = 0;
  uint32_t nCell = 0;
  int16_t nHit = 0;
  uint16_t nFacing = 0;
};

// A cell as a draw walks it: its offset, its part count and its parts
// (fewer than the count when the part table lies outside the image: the
// parts past them are none), with each part placed in the cell unenlarged.
struct t_AnmdCell {
  int16_t x = 0, y = 0;
  uint32_t nPartCount = 0;
  std::vector<t_AnmdCellPart> parts;
  std::vector<D3DMATRIX> placed;
};

// A track with what its key look-ups read from its record.
struct t_AnmdTrackRef {
  uint32_t nAt = 0;
  t_AnmdTrack track;
  uint32_t nFirstKey = 0;
};

class CAnmdImage {
 public:
  CAnmdImage();
  CAnmdImage(uint8_t* pImage, uint32_t nSize);
  // Another image replaces the decoded records with its own.
  CAnmdImage(CAnmdImage&& other) noexcept;
  CAnmdImage& operator=(CAnmdImage&& other) noexcept;
  ~CAnmdImage();

  bool IsEmpty() const { return m_Image.GetSize() == 0; }
  uint32_t GetSize() const { return m_Image.GetSize(); }
  uint32_t GetCellCount() const { return m_Image.CountAt(12); }
  uint32_t GetAnimCount() const { return m_Image.CountAt(20); }

  // Offsets of records (0 = none).
  uint32_t GetCell(int32_t nIndex) const;
  uint32_t GetAnim(int32_t nIndex) const;
  uint32_t GetTrack(uint32_t nAnim, int32_t nPos) const;
  uint32_t GetTrackCount(uint32_t nAnim) const { return nAnim ? m_Image.CountAt(nAnim + 8) : 0; }
  // The position of the first track of the animation with this id; -1 when none.
  int32_t FindTrack(uint32_t nAnim, uint32_t dwId) const;

  // Cell offset of the parts and their count; a part by index (type 0xFFFF when outside).
  int16_t GetCellX(uint32_t nCell) const { return static_cast<int16_t>(m_Image.Read16(nCell)); }
  int16_t GetCellY(uint32_t nCell) const { return static_cast<int16_t>(m_Image.Read16(nCell + 2)); }
  uint32_t GetPartCount(uint32_t nCell) const;
  t_AnmdCellPart GetPart(uint32_t nCell, uint32_t nIndex) const;
  // The cell of the index, decoded on first use and kept (the image does
  // not change once loaded); null when there is none.
  const t_AnmdCell* FindCell(int32_t nIndex) const;
  t_AnmdCell DecodeCell(uint32_t nCell) const;

  // The play length of animation 0; 0 when there is none.
  int32_t GetFirstAnimLength() const {
    const uint32_t anim = GetAnim(0);
    return anim ? GetAnimLength(anim) : 0;
  }
  // An animation's play length.
  int32_t GetAnimLength(uint32_t nAnim) const { return static_cast<int32_t>(m_Image.Read32(nAnim)); }
  t_AnmdTrack ReadTrack(uint32_t nTrack) const;
  // True with the key when the index is valid and the key lies inside the image.
  bool GetKey(uint32_t nTrack, int32_t nIndex, t_AnmdKey* pKey) const;
  // The index of the key shown at the time (looped when bLoop or the track
  // loops); -1 when none.
  int32_t FindKeyAt(uint32_t nTrack, int32_t nTime, bool bLoop) const;
  // The key shown at the time on a track of an animation (its first track
  // for id -1, else the track of that id), with the track's type; false
  // when the animation, the track or the key is not there. The animation's
  // tracks are read once and kept.
  bool GetAnimKey(int32_t nAnim, int32_t nTrackId, int32_t nTime, bool bLoop, t_AnmdKey* pKey,
                  uint16_t* pType) const;
  t_AnmdTrackRef RefTrack(uint32_t nTrack) const;

 private:
  // Where a key lies, or 0 when it is not there.
  uint64_t KeyAt(const t_AnmdTrackRef& ref, int32_t nIndex) const;
  bool ReadKey(const t_AnmdTrackRef& ref, int32_t nIndex, t_AnmdKey* pKey) const;
  int32_t FindKeyIn(const t_AnmdTrackRef& ref, int32_t nTime, bool bLoop) const;
  // The start time of a key, or false when it is not there.
  bool KeyStart(const t_AnmdTrackRef& ref, int32_t nIndex, int32_t* pStart) const;
  // Bisection for the last key not starting after t.
  int32_t SearchKey(const t_AnmdTrackRef& ref, int64_t t) const;
  int32_t LoopedKeyAt(const t_AnmdTrackRef& ref, int32_t nTime) const;
  float ReadFloat(uint32_t nAt) const;
  CAnmdImageCache& Cache() const;

  CDataImage m_Image{nullptr, 0};
  mutable std::unique_ptr<CAnmdImageCache> m_pCache;
};
