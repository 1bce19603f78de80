/*
 * Builds a list of palettes from a table, giving each accepted row a packed key, and looks them up
 * by that key. Load empties the list before reading, and each entry holds its own copy of the
 * colours. Pointers from FindPalette last until the next Load or Release.
 */
#include "CFaceClutData.h"

#include "CFaceTable.h"
#include "FaceKeys.h"
#include "PaletteFile.h"

#include <Bas_GNStr.h>
#include <Gam_CNPkdFileHandle.h>
#include <Sys_CNPaletteEntry.h>

#include <algorithm>
#include <cstring>

namespace {

// The order must match the names passed to FindColumns, since these values index the columns found
// there.
enum Column : size_t { kExport, kFileName, kSex, kSize, kExpression, kParts, kColour };

constexpr const char* kArchive = "resource/face_clt.pkd";

}  // namespace

bool CFaceClutData::Load(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap) {
  if (pFileSys == nullptr) return false;
  return ReadClutTable(pFileSys, pPkdMap);
}

bool CFaceClutData::ReadClutTable(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap) {
  m_Entries.clear();
  CFaceTable table;
  if (!table.Load(*pFileSys, "resource/clutdata.bcv")) return false;
  // Without the columns the load still counts as a success, with an empty list.
  if (!table.FindColumns({u"EXPORT", u"FILENAME", u"SEX", u"SIZE", u"EXPRESSION", u"PARTS", u"COLOR"}))
    return true;
  for (int row = 0; row < table.GetDataRowCount(); ++row) {
    int32_t sex = 0, size = 0, expression = 0, part = 0;
    // Rows for FACEPART_ALL are left out; the face part manager looks up no palette for such
    // parts.
    if (table.Text(row, kExport) != u"*" || !table.Lookup(row, kSex, CFaceTable::Sexes(), sex) ||
        !table.Lookup(row, kSize, CFaceTable::Sizes(), size) ||
        !table.Lookup(row, kExpression, CFaceTable::Expressions(), expression) ||
        !table.Lookup(row, kParts, CFaceTable::Parts(), part) || part == FACEPART_ALL)
      continue;
    const std::string file = qvk::NToString(table.Text(row, kFileName));
    qvk::CNPaletteEntry palette;
    if (!LoadPaletteFile(*pFileSys, pPkdMap, kArchive, file.c_str(), palette, m_pArchive) ||
        palette.GetPalette() == nullptr)
      continue;
    // Added only once the palette is in hand, so the list never holds a half-filled entry.
    t_FaceClutEntry& entry = m_Entries.emplace_back();
    entry.dwKey = MakeClutKey(static_cast<uint32_t>(sex), static_cast<uint32_t>(size),
                              static_cast<uint32_t>(expression), static_cast<uint32_t>(part),
                              static_cast<uint32_t>(table.Number(row, kColour)));
    entry.strFileName = file;
    // The palette object ends with this row, so its colours are copied.
    std::memcpy(entry.palette.data(), palette.GetPalette(), sizeof(entry.palette));
  }
  return true;
}

const t_FaceClutEntry* CFaceClutData::FindPalette(uint32_t dwKey) const {
  // Linear search in table order, so the earlier row wins when two share a key.
  const auto found = std::find_if(m_Entries.begin(), m_Entries.end(),
                                  [dwKey](const t_FaceClutEntry& e) { return e.dwKey == dwKey; });
  return found == m_Entries.end() ? nullptr : &*found;
}

void CFaceClutData::Release() {
  m_Entries.clear();
  if (m_pArchive) m_pArchive->Release();
  m_pArchive = nullptr;
}
