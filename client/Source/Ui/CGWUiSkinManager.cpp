/*
 * Turns a skin table into numbered parts and uses them for drawing and hit tests. Load resolves
 * the path, unpacks the table, checks its head row and then lets a RowReader fill one part from
 * each following row, with the id looked up by name. AddPartImage registers a part's image under
 * that id, and DrawPart later asks the image sources for the same id, so images have to be
 * registered before they can be drawn. Parts are addressed by index when registering and hit
 * testing, but by id when drawing.
 */
#include "CGWUiSkinManager.h"

#include "CCsvbFile.h"
#include "CGWImageSrcManager.h"

#include <Gam_CNFileSys.h>
#include <Sys_CNCsvFileW.h>
#include <Sys_ExLogFile.h>
#include <ZivA_CNGameInterfaceX.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kPathMax = 260;
constexpr int kFormatVersion = 2;

void Log(const char* text) {
  if (qvk::CNLogFile* log = qvk::NGetGlobalLog()) log->Printf("%s", text);
}

// A name table without its end among the entries searched.
void LogUnendedTable() {
  if (qvk::CNLogFile* log = qvk::NGetGlobalLog()) log->PrintfW(u"スキンマネージャーで例外発生");
}

// A cell as code page 932 text, at most 260 bytes.
std::string Narrow(const std::u16string& wide) {
  char buf[kPathMax + 1] = {};
  // The call returns 0 when the text does not fit the buffer, so a cell longer than 260 bytes
  // gives an empty string, not a shortened one.
  const int n = WideCharToMultiByte(932, 0, reinterpret_cast<LPCWSTR>(wide.c_str()),
                                    static_cast<int>(wide.size()), buf, kPathMax, nullptr, nullptr);
  return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

// Reads the leading decimal number: "12abc" gives 12, and a cell without digits gives 0.
int ToInt(const std::u16string& cell) {
  return static_cast<int>(std::strtol(Narrow(cell).c_str(), nullptr, 10));
}

float ToFloat(const std::u16string& cell) {
  return std::strtof(Narrow(cell).c_str(), nullptr);
}

std::string FullPath(const char* file) {
  const qvk::CNGameInterfaceX* services = qvk::g_pNGameInterface;
  if (services == nullptr || services->m_pFileSys == nullptr) return file ? file : "";
  char path[kPathMax] = {};
  // An empty path is the failure signal that ReadTable checks. Without the engine's file system
  // the name is used as it stands.
  if (!services->m_pFileSys->MakeFullPath(path, kPathMax, file)) return {};
  return path;
}

bool ReadTable(const char* file, qvk::CNCsvFileW* table) {
  CCsvbFile csvb;
  const std::string path = FullPath(file);
  if (path.empty() || !csvb.Load(path.c_str())) return false;
  table->BuildFromCells(csvb.GetCells(), csvb.GetColumnCount(), csvb.GetRowCount());
  table->NormalizeRows();
  return true;
}

bool IsSkinHead(const qvk::CNCsvFileW& table) {
  const auto* head = table.GetRow(0);
  return head && head->size() >= 2 && (*head)[0] == u"VUIS" && ToInt((*head)[1]) == kFormatVersion;
}

}  // namespace

// Reads the cells of one row into the part at an index, cell by cell, so that
// a short row leaves what it read.
class CGWUiSkinManager::RowReader {
 public:
  // The row is held by reference, so a reader must not outlive the row it was made for.
  RowReader(CGWSkinParts* parts, int index, const std::vector<std::u16string>& row)
      : m_parts(parts), m_index(index), m_row(row) {}

  // True when the row had all its cells.
  bool Read() {
    // Cells are stored in groups, each only when its last column exists. A row of 14 cells sets
    // file name, texture rectangle, offset and hit area, then stops at the scale; a complete row
    // needs 23 cells.
    if (!Has(1)) return false;
    m_parts->SetFileName(m_index, Narrow(m_row[1]));
    if (!Has(13)) return false;
    m_parts->SetTextureRect(m_index, Int(2), Int(3), Int(4), Int(5));
    m_parts->SetOffset(m_index, Int(6), Int(7), Int(8), Int(9));
    m_parts->SetHit(m_index, Int(10), Int(11), Int(12), Int(13));
    if (!Has(14)) return false;
    m_parts->SetScale(m_index, ToFloat(m_row[14]));
    if (!Has(18)) return false;
    m_parts->SetColor(m_index, Int(15), Int(16), Int(17), Int(18));
    if (!Has(22)) return false;
    m_parts->SetKeyColor(m_index, Int(19), Int(20), Int(21), Int(22));
    return true;
  }

 private:
  bool Has(size_t column) const { return m_row.size() > column; }
  int Int(size_t column) const { return Has(column) ? ToInt(m_row[column]) : 0; }

  CGWSkinParts* m_parts;
  int m_index;
  const std::vector<std::u16string>& m_row;
};

bool CGWUiSkinManager::FindName(const char* name, const CGWSkinPartName* table, int32_t* id) const {
  if (table == nullptr) return false;
  const size_t length = std::strlen(name);
  for (int i = 0; i < kMaxNames; ++i) {
    const CGWSkinPartName& entry = table[i];
    // The end mark is tested before the name, so the end entry itself can never match. A table
    // that ends properly is a quiet miss; only running through all 100 entries is logged.
    if (entry.m_nID == CGWSkinPartName::kEnd) return false;
    // strnlen bounds the read for a name that fills its whole array without a terminator.
    // Comparing lengths first keeps a mere prefix from matching.
    if (strnlen(entry.m_szName, sizeof entry.m_szName) == length &&
        std::memcmp(entry.m_szName, name, length) == 0) {
      *id = entry.m_nID;
      return true;
    }
  }
  LogUnendedTable();
  return false;
}

bool CGWUiSkinManager::LoadWithImages(const char* bcvFile, const CGWSkinPartName* table, CGWImageSrcManager* src) {
  if (!Load(bcvFile, table)) return false;
  for (int i = 0; i < GetPartCount(); ++i) AddPartImage(src, i);
  return true;
}

bool CGWUiSkinManager::Load(const char* bcvFile, const CGWSkinPartName* table) {
  qvk::CNCsvFileW csv;
  if (bcvFile == nullptr || !ReadTable(bcvFile, &csv)) return false;
  if (!IsSkinHead(csv)) {
    Log((std::string("Skin file refused, not a version 2 skin: ") + bcvFile).c_str());
    return false;
  }
  // Reset only after the head was accepted, so a refused file leaves the earlier part count in
  // force.
  m_nLoaded = 0;
  m_nNext = 0;
  // Row 0 is the head, so parts start at row 1; a null row ends the table.
  for (int r = 1; const auto* row = csv.GetRow(r); ++r) {
    if (row->empty()) continue;
    int32_t id = 0;
    if (FindName(Narrow((*row)[0]).c_str(), table, &id)) {
      m_Parts.SetID(m_nNext, static_cast<uint32_t>(id));
      m_nLastID = id;
    }
    // Only a complete row moves on. After a short one m_nNext stays, and the next row is read into
    // the same slot, which keeps the counted parts contiguous from index 0.
    if (RowReader(&m_Parts, m_nNext, *row).Read()) {
      ++m_nLoaded;
      ++m_nNext;
    }
  }
  return true;
}

void CGWUiSkinManager::Clear() {
  m_Parts.Clear();
  m_nLoaded = 0;
  m_nNext = 0;
}

bool CGWUiSkinManager::PtInPart(int index, int x, int y, RECT base) const {
  if (m_Parts.GetPart(index) == nullptr) return false;
  // base is a copy, so the caller's rectangle is untouched. The right and bottom edges are
  // outside: a hit area from 10 to 20 holds x = 10 to 19.
  m_Parts.ApplyHit(index, &base);
  return x >= base.left && x < base.right && y >= base.top && y < base.bottom;
}

void CGWUiSkinManager::AddPartImage(CGWImageSrcManager* src, int index) const {
  if (src == nullptr) return;
  const t_GWSkinPart* part = m_Parts.GetPart(index);
  // A missing part gives an all-zero quad and thus an empty texture rectangle.
  const t_GWSkinQuad texture = part != nullptr ? part->m_Texture : t_GWSkinQuad{};
  const RECT rc{texture.v[0], texture.v[1], SkinCoordSum(texture.v[0], texture.v[2]),
                SkinCoordSum(texture.v[1], texture.v[3])};
  src->AddImage(m_Parts.GetID(index), m_Parts.GetFileName(index), &rc, m_Parts.GetScale(index),
                m_Parts.GetColor(index), m_Parts.GetKeyColor(index), false);
}

void CGWUiSkinManager::DrawPart(CGWImageSrcManager* src, uint32_t partID, RECT base,
                                CGWDrawContext* ctx) const {
  // An id that no part carries draws nothing.
  const int index = m_Parts.FindPart(partID);
  if (src == nullptr || index < 0) return;
  m_Parts.ApplyOffset(index, &base);
  src->DrawImage(ctx, partID, &base, nullptr);
}
