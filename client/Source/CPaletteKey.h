// The key a palette bank's texture for a palette is found by: the CRC of the
// palette's 256 ARGB entries. An owner that keeps a palette of its own keeps
// its key beside it: hashed on the first lookup, then reused until the owner
// writes the palette again and forgets the key. (Hashing the entries, or
// comparing them with a copy, reads a kilobyte that a frame's drawing has
// pushed out of the caches, on every image drawn.)
#pragma once

#include <cstdint>

class CPaletteKey {
 public:
  static constexpr uint32_t kEntries = 256;

  // The key of the palette's entries.
  static uint32_t Compute(const uint32_t* pPalette);
  // The owner's palette's key, hashed when not known.
  uint32_t Of(const uint32_t* pPalette);
  // The owner wrote its palette: the next lookup hashes it.
  void Forget() { m_bKnown = false; }

 private:
  uint32_t m_dwKey = 0;
  bool m_bKnown = false;
};
