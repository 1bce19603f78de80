// One 256-colour palette for code that recolours indexed images. The entries
// are 32-bit colour values kept exactly as the caller gives them.
#pragma once

#include <win32.h>

#include <memory>

namespace qvk {

class CNPaletteEntry {
 public:
  static constexpr int NUM_ENTRIES = 256;

  // Allocates the table when there is none and sets every entry to 0.
  bool Clear();
  // Copies all 256 entries, allocating the table when there is none; null
  // frees the table.
  bool SetPalette(const DWORD* pPalette);
  // Copies entries iPalNoSt to iPalNoEd (0 to 255, first <= last) into the
  // same places, allocating the table when there is none.
  void SetRange(const DWORD* pPalette, int iPalNoSt, int iPalNoEd);

  // The table of 256 entries, or null until one of the setters made it.
  const DWORD* GetPalette() const { return m_pdwPalette.get(); }

 private:
  // The table, made zeroed when missing; null when it cannot be allocated.
  DWORD* Table();

  std::unique_ptr<DWORD[]> m_pdwPalette;
};

}  // namespace qvk
