/*
 * Keeps a registry of face part records by key and creates separate instances from them for
 * drawing. Load fills the registry from the part table; CreatePart loads a record's resources on
 * first use, then makes an instance that shares them but has its own colour, palette and playback.
 * The manager owns the instances in m_Live, where Update advances the animated ones and DrawPart
 * draws one at a given place. Parts are either sprite animations or still images, and nearly every
 * step branches on that draw kind.
 */
#include "CFaceDataManager.h"

#include "CFaceClutData.h"
#include "CFaceTable.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"
#include "FaceKeys.h"
#include "SprMatrix.h"

#include <Bas_GNStr.h>
#include <DX9_CNSprite.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNImage.h>
#include <ZivA_CNImageMap.h>

#include <cmath>

namespace {

// The order must match the column names passed to FindColumns in ReadFaceDataTable.
enum Column : size_t {
  kExport,
  kSex,
  kFace,
  kExpression,
  kParts,
  kAmd,
  kBnd,
  kImgSrc,
  kEye,
  kChoker,
  kVeska,
  kVeskaPos,
  kHair,
  kMouth,
  kLoop
};

constexpr const char* kPackage = "resource/faceamd.pkd";
constexpr uint32_t kPaletteFormatA8B8G8R8 = 32;

const CFaceTable::t_Vocabulary& GemPositions() {
  static const CFaceTable::t_Vocabulary words{{u"NONE", 0}, {u"FRONT", 1}, {u"SIDE", 2}};
  return words;
}

// Turns the LOOP cell into a loop count. Empty text, ON, and text that gives a number below 1 all
// become -1, OFF becomes 1, and "3" becomes 3. KEEP becomes -2, which UpdatePart exempts from its
// rewind.
int32_t LoopCount(const std::u16string& text) {
  static const CFaceTable::t_Vocabulary words{{u"ON", -1}, {u"OFF", 1}, {u"KEEP", -2}};
  if (text.empty()) return -1;
  const auto found = words.find(text);
  if (found != words.end()) return found->second;
  const int32_t n = _wtoi(text.c_str());
  return n < 1 ? -1 : n;
}

std::string Resource(const std::string& name) {
  return "resource/" + name;
}

}  // namespace

CFaceDataManager::CFaceDataManager() = default;

CFaceDataManager::~CFaceDataManager() {
  Clear();
}

bool CFaceDataManager::Load(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
  if (pFileSys == nullptr || pBankMap == nullptr) return false;
  m_pAnimCache = std::make_unique<CSprAnimMap>();
  if (!m_pAnimCache->Init(pFileSys, pPkdMap, false, nullptr)) {
    m_pAnimCache.reset();
    throw -1;
  }
  m_pFileSys = pFileSys;
  m_pPkdMap = pPkdMap;
  m_pBankMap = pBankMap;
  // May stay null without a game interface; still image parts then fail to load, while animated
  // parts are unaffected.
  m_pImageMap = qvk::g_pNGameInterface ? qvk::g_pNGameInterface->m_pImageMap : nullptr;
  std::list<std::unique_ptr<t_FacePartData>> records;
  ReadFaceDataTable(records);
  m_Parts.clear();
  // Registered in table order, which matters because the first record of a key is the one kept.
  for (auto& record : records) RegisterPartData(std::move(record));
  return true;
}

void CFaceDataManager::ReadFaceDataTable(std::list<std::unique_ptr<t_FacePartData>>& records) const {
  CFaceTable table;
  if (!table.Load(*m_pFileSys, "resource/facedata.bcv") ||
      !table.FindColumns({u"EXPORT", u"SEX", u"FACE", u"EXPRESSION", u"PARTS", u"AMD", u"BND", u"IMGSRC",
                          u"EYE", u"CHOKER", u"VESKA", u"VESKAPOS", u"HAIR", u"MOUTH", u"LOOP"}))
    return;
  for (int r = 0; r < table.GetDataRowCount(); ++r) {
    int32_t sex = 0, size = 0, expression = 0, part = 0, gemPos = 0;
    if (table.Text(r, kExport) != u"*" || !table.Lookup(r, kSex, CFaceTable::Sexes(), sex) ||
        !table.Lookup(r, kFace, CFaceTable::Sizes(), size) ||
        !table.Lookup(r, kExpression, CFaceTable::Expressions(), expression) ||
        !table.Lookup(r, kParts, CFaceTable::Parts(), part))
      continue;
    // An unknown gem position rejects the row only for FACEPART_VESKA; other parts fall back to 0.
    if (!table.Lookup(r, kVeskaPos, GemPositions(), gemPos)) {
      if (part == FACEPART_VESKA) continue;
      gemPos = 0;
    }
    auto record = std::make_unique<t_FacePartData>();
    t_FacePartData& d = *record;
    d.dwSex = static_cast<uint32_t>(sex);
    d.dwSize = static_cast<uint32_t>(size);
    d.dwExpression = static_cast<uint32_t>(expression);
    d.dwPart = static_cast<uint32_t>(part);
    d.strAnim = qvk::NToString(table.Text(r, kAmd));
    d.strBank = qvk::NToString(table.Text(r, kBnd));
    d.strImage = qvk::NToString(table.Text(r, kImgSrc));
    // An image name takes precedence: a row naming both an image and a bank becomes a still image,
    // and one naming neither is dropped at registration.
    d.dwDrawKind =
        !d.strImage.empty() ? FACEDRAW_IMAGE : (!d.strBank.empty() ? FACEDRAW_ANIM : FACEDRAW_NONE);
    d.nEye = table.Number(r, kEye);
    d.nChoker = table.Number(r, kChoker);
    d.nGem = table.Number(r, kVeska);
    d.nGemPos = gemPos;
    d.nHair = table.Number(r, kHair);
    d.nMouth = table.Number(r, kMouth);
    d.nLoopCount = LoopCount(table.Text(r, kLoop));
    // Mouth, loop count and file names are not in the key, so rows that differ only in those
    // collide and the first stays.
    d.dwKey = MakePartKey(d.dwSex, d.dwSize, d.dwExpression, d.dwPart, d.nEye, d.nChoker, d.nGem, d.nGemPos,
                          d.nHair);
    records.push_back(std::move(record));
  }
}

void CFaceDataManager::RegisterPartData(std::unique_ptr<t_FacePartData> record) {
  t_FacePartData& d = *record;
  if (d.dwDrawKind == FACEDRAW_NONE || m_Parts.count(d.dwKey) != 0) return;
  if (d.dwDrawKind == FACEDRAW_ANIM) {
    // Only the bank gets the resource prefix; the animation name is looked up inside the package
    // and stays as the table gives it.
    d.strPackage = kPackage;
    d.strBank = Resource(d.strBank);
    d.strImage.clear();
  } else {
    d.strAnim.clear();
    d.strBank.clear();
    d.strImage = Resource(d.strImage);
  }
  m_Parts.emplace(d.dwKey, std::move(record));
}

const t_FacePartData* CFaceDataManager::FindPart(uint32_t dwKey) const {
  const auto found = m_Parts.find(dwKey);
  return found == m_Parts.end() ? nullptr : found->second.get();
}

// Fills the registered record, not an instance, so all instances of a key share one load. A failed
// attempt leaves bLoaded false, and the next call asks again only for what is still null.
bool CFaceDataManager::LoadPartResources(uint32_t dwKey) {
  const auto found = m_Parts.find(dwKey);
  if (found == m_Parts.end()) return false;
  t_FacePartData& part = *found->second;
  if (part.bLoaded) return true;
  if (part.dwDrawKind == FACEDRAW_IMAGE) {
    if (m_pImageMap == nullptr) return false;
    part.pImage = m_pImageMap->GetImage(part.strImage.c_str(), nullptr, false, true);
    if (part.pImage == nullptr) return false;
  } else if (part.dwDrawKind == FACEDRAW_ANIM) {
    // Palette mode keeps the pixels, so that each instance's colour palette makes its own texture.
    if (part.pBank == nullptr) m_pBankMap->Open(&part.pBank, part.strBank.c_str(), false, true, false, true);
    if (part.pAnimData == nullptr && m_pAnimCache)
      m_pAnimCache->Get(&part.pAnimData, part.strAnim.c_str(), part.strPackage.c_str(), true);
    if (part.pBank == nullptr || part.pAnimData == nullptr) return false;
  }
  part.bLoaded = true;
  return true;
}

// The returned instance belongs to m_Live, and the pointer is valid until ReleasePart or Clear. It
// takes the record's selectors and resources, so the record must have loaded first.
t_FacePartData* CFaceDataManager::CreatePart(uint32_t dwKey, uint32_t dwColour) {
  const auto found = m_Parts.find(dwKey);
  if (found == m_Parts.end() || !LoadPartResources(dwKey)) return nullptr;
  const t_FacePartData& source = *found->second;
  if (source.dwDrawKind == FACEDRAW_NONE) return nullptr;
  auto part = std::make_unique<t_FacePartData>();
  part->CopySelectors(source);
  part->ShareResources(source);
  part->dwColour = dwColour;
  // FACEPART_ALL starts playing at once; other parts begin with step 0, which UpdatePart passes on
  // as their advance.
  part->nPlayStep = part->dwPart == FACEPART_ALL ? 1 : 0;
  // 41 and 64 are the centre 48 minus 7 and plus 16, the same offsets DrawPart uses for an
  // unscaled, unrotated eye or mouth.
  part->fAnchorY = part->dwPart == FACEPART_EYE ? 41.0f : (part->dwPart == FACEPART_MOUTH ? 64.0f : 48.0f);
  if (part->dwDrawKind == FACEDRAW_ANIM) {
    // Must come before StartAnimation, which hands the palette's data to the sprite animation.
    if (part->dwPart != FACEPART_ALL) FindPalette(*part);
    StartAnimation(*part);
  }
  m_Live.push_back(std::move(part));
  return m_Live.back().get();
}

t_FacePartData* CFaceDataManager::CreatePartFor(int32_t sexSel, uint32_t part, int32_t sizeSel,
                                                uint32_t expression, int32_t style, uint32_t dwColour) {
  return CreatePart(MakePartKeyFor(sexSel, part, sizeSel, expression, style), dwColour);
}

void CFaceDataManager::FindPalette(t_FacePartData& part) const {
  if (m_pClutData == nullptr) return;
  // Tries the exact colour, then colour 0 of the same part, then one fixed face palette. If all
  // three are absent, pPalette stays null and the animation starts without one.
  const t_FaceClutEntry* entry = m_pClutData->FindPalette(
      MakeClutKey(part.dwSex, part.dwSize, part.dwExpression, part.dwPart, part.dwColour));
  if (entry == nullptr)
    entry = m_pClutData->FindPalette(MakeClutKey(part.dwSex, part.dwSize, part.dwExpression, part.dwPart, 0));
  if (entry == nullptr) entry = m_pClutData->FindPalette(MakeClutKey(1, 2, 1, FACEPART_FACE, 0));
  // Each instance gets its own copy, so its animation does not depend on the palette list's
  // lifetime.
  if (entry != nullptr) part.pPalette = std::make_unique<CSprAnim::t_Palette>(entry->palette);
}

void CFaceDataManager::StartAnimation(t_FacePartData& part) const {
  part.pSprAnim = std::make_unique<CSprAnim>();
  CSprAnim& anim = *part.pSprAnim;
  anim.m_dwPaletteFormat = kPaletteFormatA8B8G8R8;
  anim.SetAnim(part.pAnimData, part.pBank, part.pPalette ? part.pPalette->data() : nullptr);
  anim.SetTime(0);
  anim.SetLoop(part.nLoopCount);
  anim.m_dwFlip = 0;
}

// pPart must still be live, as it is dereferenced before the list is searched; the pointer is dead
// afterwards.
void CFaceDataManager::ReleasePart(t_FacePartData* pPart) {
  if (pPart == nullptr) return;
  pPart->pSprAnim.reset();
  m_Live.remove_if([pPart](const std::unique_ptr<t_FacePartData>& live) { return live.get() == pPart; });
}

void CFaceDataManager::Update() {
  for (auto& part : m_Live)
    if (part->dwDrawKind == FACEDRAW_ANIM && part->pSprAnim) UpdatePart(*part);
}

// Advances one animation and stops it when its loops are used up. With a count of 1, a counter of
// 1 rewinds to time 0 and clears the play step, so the part rests at its start until nPlayStep is
// set again.
void CFaceDataManager::UpdatePart(t_FacePartData& part) const {
  CSprAnim& anim = *part.pSprAnim;
  const CSprAnimTime& time = anim.GetTime();
  if (time.m_nLoopCounter == time.m_nLoopCount && time.m_nLoopCount != -2) {
    anim.SetTime(0);
    part.nPlayStep = 0;
  }
  // Time moves only once loading has finished, so the start of an animation is not lost while its
  // files arrive.
  if (anim.CheckLoaded() == 1) {
    anim.Update(part.nPlayStep);
    anim.Preload(nullptr);
  }
  anim.CheckLoaded();
}

void CFaceDataManager::DrawPart(const t_FacePartData* pPart, IDirect3DDevice9* pDevice, float x, float y,
                                D3DCOLOR colour) {
  if (pPart == nullptr || pDevice == nullptr) return;
  if (pPart->dwDrawKind == FACEDRAW_ANIM && pPart->pSprAnim) {
    float anchorX = pPart->fAnchorX;
    float anchorY = pPart->fAnchorY;
    const float theta = pPart->fRotation;
    // Eyes and mouths ignore the stored anchor: their offset from the centre (48, 48) follows the
    // face's scale and rotation. At rotation 0 and scale 1 the mouth sits at (48, 64); at a
    // quarter turn, theta = pi/2, it moves to (32, 48).
    if (pPart->dwPart == FACEPART_EYE || pPart->dwPart == FACEPART_MOUTH) {
      const float d = pPart->fScaleY * (pPart->dwPart == FACEPART_EYE ? -7.0f : 16.0f);
      anchorX = 48.0f + d * std::sin(-theta);
      anchorY = 48.0f + d * std::cos(-theta);
    }
    D3DMATRIX world = SprThen(SprScaling(pPart->fScaleX, pPart->fScaleY), SprRotationZ(theta));
    // Position is written into the finished matrix, so scale and rotation do not affect it.
    world._41 = x + anchorX;
    world._42 = y + anchorY;
    world._43 = 1.0f;
    pPart->pSprAnim->DrawMatrix(pDevice, world, colour, 0, 0);
    return;
  }
  if (pPart->dwDrawKind == FACEDRAW_IMAGE && pPart->pImage) {
    // A still image may not have its texture yet; each draw pushes its loading on and shows
    // nothing until the texture exists.
    if (pPart->pImage->m_pTexture == nullptr) pPart->pImage->UpdateLoad();
    if (pPart->pImage->m_pTexture == nullptr) return;
    qvk::t_NSpriteParam param;
    param.Init();
    param.m_pTexture = pPart->pImage->m_pTexture;
    param.m_SrcRect[2] = 96;
    param.m_SrcRect[3] = 96;
    // Still images take only the stored anchor and the colour; the part's scale and rotation are
    // not applied.
    param.m_fPos[0] = x + pPart->fAnchorX;
    param.m_fPos[1] = y + pPart->fAnchorY;
    param.m_Diffuse[0] = param.m_Diffuse[1] = param.m_Diffuse[2] = param.m_Diffuse[3] = colour;
    qvk::CNSprite::Draw(param, pDevice, nullptr);
  }
}

void CFaceDataManager::Clear() {
  // Instances go first because they share resources with the records, and the animation cache goes
  // last because both use its data.
  m_Live.clear();
  m_Parts.clear();
  if (m_pAnimCache) m_pAnimCache->Clear();
  m_pAnimCache.reset();
}
