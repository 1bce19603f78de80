/*
 * Builds the title scene from records and then runs it by passing each call on to the layers. Both
 * sources, the compiled-in tables and the CSV files, end up as the same kind of record and go
 * through Build, which makes a layer for a layer record and puts the following objects into it.
 * SetFolder comes before a build, since it supplies the folder, the animation cache and the bank
 * map that new objects are given. A failure while building clears the whole scene, including what
 * earlier builds added.
 */
#include "CTtlBgData.h"

#include "CGameInterfaceCl.h"
#include "CTtlSprAnimObj.h"
#include "CTtlSpriteObj.h"
#include "TtlBuiltInScene.h"

#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>
#include <Sys_CNCsvFile.h>

#include <array>
#include <cstdlib>
#include <new>

namespace {

// The columns of a scene CSV file, in the order their indexes are kept.
enum Column {
  kExport, kObjType, kName, kOfsX, kOfsY, kAmdPkd, kAmd, kBnd, kImage, kSrcX, kSrcY, kSrcW, kSrcH,
  kFormat, kScaleY, kComment, kColumnCount
};

// Must keep the order of Column, since a column's number is its index here.
constexpr std::array<const char*, kColumnCount> kColumnNames = {
    "$export",    "$objtype",   "$name",      "$ofsX",      "$ofsY",      "$amdpkdfile",
    "$amdfile",   "$bndfile",   "$imagefile", "$imageSrcX", "$imageSrcY", "$imageSrcW",
    "$imageSrcH", "$d3dformat", "$scrollspeedscaleY", "$comment"};

struct t_Name {
  const char* text;
  uint32_t value;
};

// NONE becomes the end record, so an exported row of that type stops the build there and the rows
// after it are not used. No name gives the overlay kind; for CSV scenes the file decides which
// group a layer joins.
constexpr t_Name kObjTypes[] = {{"NONE", t_TtlSceneRecord::kEnd},
                                {"LAYER", t_TtlSceneRecord::kLayer},
                                {"SPRITE", t_TtlSceneRecord::kSprite},
                                {"SPRANIM", t_TtlSceneRecord::kSprAnim}};
// The values are Direct3D 9's D3DFORMAT numbers, so they can be passed on to the sprite unchanged.
constexpr t_Name kFormats[] = {{"UNKNOWN", 0}, {"A1R5G5B5", 25}, {"R5G6B5", 23}, {"A4R4G4B4", 26}};

// The value of an exact-case name; false when the text is none of them.
template <size_t N>
bool LookUp(const t_Name (&names)[N], const std::string& text, uint32_t& value) {
  for (const t_Name& name : names) {
    if (text == name.text) {
      value = name.value;
      return true;
    }
  }
  return false;
}

// Which cell holds each column: the first name a header cell matches takes
// that cell, a later cell of the same name replaces it. False when a column
// has no cell.
bool MapColumns(const std::vector<std::string>& header, std::array<size_t, kColumnCount>& columns) {
  constexpr size_t kNone = static_cast<size_t>(-1);
  columns.fill(kNone);
  for (size_t cell = 0; cell < header.size(); ++cell) {
    for (size_t c = 0; c < kColumnCount; ++c) {
      if (_mbsicmp(header[cell].c_str(), kColumnNames[c]) == 0) {
        columns[c] = cell;
        break;
      }
    }
  }
  // Every column must be in the header, even the comment column, which is never read.
  for (const size_t cell : columns)
    if (cell == kNone) return false;
  return true;
}

// The record of a row; false for a row that is short, not exported or of no
// known object type.
bool ReadRow(const std::vector<std::string>& row, const std::array<size_t, kColumnCount>& columns,
             t_TtlSceneRecord& record) {
  // A row may end before the comment cell; a row too short for another column is dropped, which
  // keeps the cell lookups below within the row.
  for (size_t c = 0; c < kColumnCount; ++c)
    if (c != kComment && columns[c] >= row.size()) return false;
  auto cell = [&](Column c) -> const std::string& { return row[columns[c]]; };
  // atoi gives 0 for an empty cell or one without a number, so such a cell does not reject the
  // row.
  auto number = [&](Column c) { return static_cast<int32_t>(std::atoi(cell(c).c_str())); };
  if (cell(kExport) != "*" || !LookUp(kObjTypes, cell(kObjType), record.m_dwKind)) return false;
  record.m_strName = cell(kName);
  record.m_nOfsX = number(kOfsX);
  record.m_nOfsY = number(kOfsY);
  record.m_strPackage = cell(kAmdPkd);
  record.m_strAnim = cell(kAmd);
  record.m_strBank = cell(kBnd);
  record.m_strImage = cell(kImage);
  record.m_rcSrc.left = number(kSrcX);
  record.m_rcSrc.top = number(kSrcY);
  // The file holds a width and height but the rectangle needs its far edges: left 10 and width 50
  // give right 60.
  record.m_rcSrc.right = record.m_rcSrc.left + number(kSrcW);
  record.m_rcSrc.bottom = record.m_rcSrc.top + number(kSrcH);
  // Unlike an unknown object type, an unknown format keeps the row and counts as 0, the same as
  // UNKNOWN.
  if (!LookUp(kFormats, cell(kFormat), record.m_dwFormat)) record.m_dwFormat = 0;
  // Only the vertical scale comes from the file; the other two keep the record's defaults.
  record.m_fScale[1] = static_cast<float>(std::atof(cell(kScaleY).c_str()));
  return true;
}

}  // namespace

bool CTtlBgData::SetFolder(const char* pszFolder) {
  if (pszFolder != nullptr) m_strFolder = pszFolder;
  qvk::CNFileSys* pFileSys = g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr;
  m_AnimCache.Init(pFileSys, g_pGameInterface != nullptr ? g_pGameInterface->m_pPkdFileMap : nullptr, true,
                   nullptr);
  // Clear sets this pointer back to null, so call SetFolder again before a build that follows a
  // Clear; otherwise the new objects get no bank map.
  m_pBankMap = g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr;
  return true;
}

bool CTtlBgData::BuildBuiltIn() {
  const auto& background = TtlBuiltInBackground();
  const auto& overlay = TtlBuiltInOverlay();
  // If the overlay table fails, the background layers just built go too, because Build clears both
  // groups.
  if (!BuildFromTable(m_strFolder.c_str(), background, static_cast<int>(background.size())) ||
      !BuildFromTable(m_strFolder.c_str(), overlay, static_cast<int>(overlay.size())))
    return false;
  m_bLoaded = true;
  return true;
}

bool CTtlBgData::BuildFromTable(const char* pszFolder, const std::vector<t_TtlSceneRecord>& table, int count) {
  if (pszFolder != nullptr) m_strFolder = pszFolder;
  // A negative count is taken as 0 and builds nothing. The loaded flag is not set here;
  // BuildBuiltIn sets it once both tables are in.
  return Build(table, count < 0 ? 0 : static_cast<size_t>(count), Source::BuiltIn, false);
}

bool CTtlBgData::LoadCsv() {
  std::vector<t_TtlSceneRecord> background, overlay;
  qvk::CNFileSys* pFileSys = g_pGameInterface != nullptr ? g_pGameInterface->m_pFileSys : nullptr;
  auto fullPath = [&](const char* pszName) {
    return pFileSys != nullptr ? pFileSys->GetFullPathString(pszName) : std::string(pszName);
  };
  // Both files are read before anything is built, and the chain stops at the first failure, so an
  // unreadable second file is noticed before a layer exists.
  const bool built = ReadSceneCsv(fullPath(kCsvBackground).c_str(), background) &&
                     ReadSceneCsv(fullPath(kCsvOverlay).c_str(), overlay) &&
                     Build(background, background.size(), Source::Csv, false) &&
                     Build(overlay, overlay.size(), Source::Csv, true);
  if (!built) Clear();
  // Has to follow Clear, which resets the flag. An empty scene thus counts as loaded too.
  m_bLoaded = true;
  return true;
}

bool CTtlBgData::ReadSceneCsv(const char* pszPath, std::vector<t_TtlSceneRecord>& out) {
  out.clear();
  qvk::CNCsvFile csv;
  if (pszPath == nullptr || !csv.Load(pszPath, qvk::NCSV_FORMAT_DETECT, qvk::NCSV_ENCODING_DETECT, false))
    return false;
  const std::vector<std::string>* header = csv.GetRow(0);
  std::array<size_t, kColumnCount> columns{};
  if (header == nullptr || !MapColumns(*header, columns)) return false;
  // Row 0 is the header and row 1 is passed over; data begins at row 2.
  for (int i = 2; i < static_cast<int>(csv.m_vecRows.size()); ++i) {
    t_TtlSceneRecord record;
    if (ReadRow(*csv.GetRow(i), columns, record)) out.push_back(std::move(record));
  }
  return true;
}

bool CTtlBgData::Build(const std::vector<t_TtlSceneRecord>& records, size_t count, Source source,
                       bool bOverlay) {
  // The layer that receives the next objects. It starts as null in each call, so objects before
  // the first layer record are skipped and never join a layer of an earlier build.
  CTtlLayer* pLayer = nullptr;
  for (size_t i = 0; i < records.size() && i < count; ++i) {
    const t_TtlSceneRecord& record = records[i];
    if (record.m_dwKind == t_TtlSceneRecord::kEnd) break;
    const bool layerKind = record.m_dwKind == t_TtlSceneRecord::kLayer ||
                           (source == Source::BuiltIn && record.m_dwKind == t_TtlSceneRecord::kOverlayLayer);
    if (layerKind) {
      auto layer = std::unique_ptr<CTtlLayer>(new (std::nothrow) CTtlLayer);
      if (layer == nullptr) return Clear(), false;
      layer->SetPos(static_cast<float>(record.m_nOfsX), static_cast<float>(record.m_nOfsY), 0.0f);
      layer->m_strName = record.m_strName;
      layer->SetScale(record.m_fScale[0], record.m_fScale[1], record.m_fScale[2]);
      // Taken before the move below. It stays valid when the vector grows, because only the owning
      // pointers move and not the layer itself.
      pLayer = layer.get();
      // Built-in records carry the group in their own kind, so bOverlay counts only for CSV
      // records.
      const bool overlay = source == Source::BuiltIn ? record.m_dwKind == t_TtlSceneRecord::kOverlayLayer
                                                     : bOverlay;
      (overlay ? m_Overlays : m_Layers).push_back(std::move(layer));
    } else if (pLayer != nullptr && !AddObject(*pLayer, record, source)) {
      return Clear(), false;
    }
  }
  return true;
}

bool CTtlBgData::AddObject(CTtlLayer& layer, const t_TtlSceneRecord& record, Source source) {
  const float x = static_cast<float>(record.m_nOfsX), y = static_cast<float>(record.m_nOfsY);
  // Joins a file name with the folder. A refused path makes AddObject fail, and with it the whole
  // build.
  auto resolved = [this](const std::string& file, std::string& out) {
    out = FullPath(file);
    return !out.empty();
  };
  std::string path;
  if (record.m_dwKind == t_TtlSceneRecord::kSprite) {
    auto sprite = std::unique_ptr<CTtlSpriteObj>(new (std::nothrow) CTtlSpriteObj(
        g_pGameInterface != nullptr ? g_pGameInterface->m_pImageMap : nullptr, m_pBankMap));
    if (sprite == nullptr) return false;
    // With a bank, the image is a name passed on as it stands; without one it is a file and needs
    // a full path. A CSV sprite takes the second way even if its bank cell is filled.
    if (source == Source::BuiltIn && !record.m_strBank.empty()) {
      if (!resolved(record.m_strBank, path)) return false;
      sprite->SetBank(path);
      sprite->SetImage(record.m_strImage);
    } else if (!record.m_strImage.empty()) {
      if (!resolved(record.m_strImage, path)) return false;
      sprite->SetImage(path);
    }
    sprite->SetSrcRect(record.m_rcSrc);
    sprite->SetPos(x, y, 0.0f);
    sprite->SetFormat(record.m_dwFormat);
    layer.AddChild(std::move(sprite));
  } else if (record.m_dwKind == t_TtlSceneRecord::kSprAnim) {
    auto anim = std::unique_ptr<CTtlSprAnimObj>(new (std::nothrow) CTtlSprAnimObj(
        g_pGameInterface != nullptr ? g_pGameInterface->m_pPkdFileMap : nullptr, &m_AnimCache, m_pBankMap));
    if (anim == nullptr) return false;
    // The same split for animations: with a package the animation name is passed on unchanged,
    // without one it is a file to resolve. A package without an animation name sets only the
    // package.
    if (!record.m_strPackage.empty()) {
      if (!resolved(record.m_strPackage, path)) return false;
      anim->SetPackage(path);
      if (!record.m_strAnim.empty()) anim->SetAnimation(record.m_strAnim);
    } else if (!record.m_strAnim.empty()) {
      if (!resolved(record.m_strAnim, path)) return false;
      anim->SetAnimation(path);
    }
    if (!record.m_strBank.empty()) {
      if (!resolved(record.m_strBank, path)) return false;
      anim->SetBank(path);
    }
    anim->SetPos(x, y, 0.0f);
    layer.AddChild(std::move(anim));
  }
  return true;
}

std::string CTtlBgData::FullPath(const std::string& strFile) const {
  char szPath[MAX_PATH];
  // NMakePath gets the buffer's size; when it reports failure, the empty result tells the caller
  // that the path was refused.
  if (!qvk::NMakePath(szPath, MAX_PATH, m_strFolder.c_str(), strFile.c_str())) return {};
  // Without a file system the joined path is used as it is.
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFileSys == nullptr) return szPath;
  return g_pGameInterface->m_pFileSys->GetFullPathString(szPath);
}

void CTtlBgData::Clear() {
  // The layers go before the cache, because their animation objects were given a pointer to it.
  // The folder name is kept.
  m_Layers.clear();
  m_Overlays.clear();
  m_AnimCache.Clear();
  m_pBankMap = nullptr;
  m_bLoaded = false;
}

void CTtlBgData::StartAll(int a, int b) {
  // Starting covers both groups, whereas Update and Draw below reach only the background; overlays
  // are stepped and drawn by name.
  for (auto& pLayer : m_Layers) pLayer->Start(a, b);
  for (auto& pLayer : m_Overlays) pLayer->Start(a, b);
}

void CTtlBgData::Update(int time) {
  for (auto& pLayer : m_Layers) pLayer->Update(time);
}

void CTtlBgData::Draw(IDirect3DDevice9* pDevice, const float camera[3], const RECT& clip, float alpha) {
  for (auto& pLayer : m_Layers) pLayer->Draw(pDevice, camera, clip, alpha);
}

bool CTtlBgData::IsLoaded() {
  // Asks the layers themselves and not m_bLoaded, which only says that a build has finished.
  for (auto& pLayer : m_Layers)
    if (!pLayer->IsLoaded()) return false;
  for (auto& pLayer : m_Overlays)
    if (!pLayer->IsLoaded()) return false;
  return true;
}

CTtlLayer* CTtlBgData::Find(const std::vector<std::unique_ptr<CTtlLayer>>& layers, const char* pszName) {
  if (pszName == nullptr) return nullptr;
  // Layers are searched in the order they were built, so of two with the same name only the first
  // can be reached.
  for (const auto& pLayer : layers)
    if (_mbsicmp(pLayer->m_strName.c_str(), pszName) == 0) return pLayer.get();
  return nullptr;
}

void CTtlBgData::UpdateOverlay(const char* pszName, int time) {
  // Overlays stay still until BuildBuiltIn or LoadCsv has set the flag, even if BuildFromTable has
  // already added some. An unknown name does nothing.
  if (!m_bLoaded) return;
  if (CTtlLayer* pLayer = FindOverlay(pszName)) pLayer->Update(time);
}

void CTtlBgData::DrawOverlay(const char* pszName, IDirect3DDevice9* pDevice, const float origin[3],
                             const RECT& clip, float alpha) {
  if (!m_bLoaded) return;
  if (CTtlLayer* pLayer = FindOverlay(pszName)) pLayer->Draw(pDevice, origin, clip, alpha);
}
