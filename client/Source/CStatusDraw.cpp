/*
 * Draws the icons and animations of status buffs, either in overhead columns or in a panel grid;
 * IsPanelOnly decides which of the two a buff belongs to. The constructor fills tables shared by
 * all instances, from status to definition and from name to animation. Each draw first calls
 * Refresh, which creates or renews one CReflects per buff id with its tooltip and animation
 * groups. Update advances the animations and drops entries that have not been refreshed for ten
 * frames. Both draws do nothing unless the animation cache was initialised.
 */
#include "CStatusDraw.h"

#include "CGWIconBtnCtrlSt.h"
#include "CGWImageSrcManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CIconAnim.h"
#include "CMyCharaDataCl.h"
#include "CSprAnim.h"
#include "CSprAnimMap.h"
#include "IconSprite.h"
#include "ItemMarkIcons.h"
#include "StatusIconTables.h"

#include <DX9_CNDxStdTexture.h>
#include <DX9_CNSprite.h>
#include <ZivA_CNIconManager.h>
#include <ZivA_CNIconSet.h>
#include <win32.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

namespace {

constexpr float kColumnHeight = 376.0f;
constexpr int32_t kColumnPixels = 376;
constexpr float kAnimOffset = 12.0f;
// Counted in calls of CReflects::Draw, not in time.
constexpr uint32_t kGroupDraws = 90;
constexpr int64_t kReflectLife = 10;
constexpr float kPanelCell = 16.0f;
constexpr int32_t kPanelRow = 7;
constexpr uint32_t kOnlyStatusA = 88, kOnlyStatusB = 89;
constexpr uint32_t kOverheadStyle = 0x48000022, kPanelStyle = 0x48000002, kToolTipExStyle = 0x80000;
constexpr int32_t kMarkerCategory = 16;
constexpr uint32_t kMarkerOffset = 3;
constexpr uint32_t kMarkedBuffGroup = 5;  // buff id / 1,000,000
constexpr int32_t kNoMarkerSide = 64;

// Shared by every status draw of the program: status id -> definition, the
// animations by name and the panel-only statuses.
std::map<uint32_t, const t_StatusIconDef*> g_StatusTable;
std::map<std::string, qvk::TNref_ptr<CIconAnim>> g_IconAnims;
// One bit per status in three 32-bit words, so panel-only statuses must have ids below 96.
uint32_t g_adwPanelOnly[3] = {0, 0, 0};

// Status 88 is bit 24 of word 2.
bool HasStatus(const t_StatusBuff& buff, uint32_t dwStatus) {
  return (buff.adwStatus[dwStatus / 32] >> (dwStatus % 32) & 1) != 0;
}

void ClearShared() {
  g_StatusTable.clear();
  g_IconAnims.clear();
}

qvk::CNIconSet* ItemIconSet() {
  qvk::CNIconManager* pIcons = g_pGameInterface != nullptr ? g_pGameInterface->m_pIconMan : nullptr;
  return pIcons != nullptr ? pIcons->GetIconSet(1) : nullptr;
}

CImageBankMap* BankMap() {
  return g_pGameInterface != nullptr ? g_pGameInterface->m_pImageBankMap : nullptr;
}

// The statuses a buff shows: 88 or 89 alone when set, else every one set.
std::vector<uint32_t> ShownStatuses(const t_StatusBuff& buff) {
  if (HasStatus(buff, kOnlyStatusA)) return {kOnlyStatusA};
  if (HasStatus(buff, kOnlyStatusB)) return {kOnlyStatusB};
  std::vector<uint32_t> shown;
  for (uint32_t status = 0; status < kStatusSetBits; ++status)
    if (HasStatus(buff, status)) shown.push_back(status);
  return shown;
}

// An icon of the set as a half-size sprite at the point.
void DrawHalfIcon(IDirect3DDevice9* pDevice, const qvk::t_IconImageInfo& icon, const float pos[3],
                  D3DCOLOR colour) {
  qvk::t_NSpriteParam param = IconSpriteParam(icon);
  param.m_fScale[0] = param.m_fScale[1] = 0.5f;
  std::copy(pos, pos + 3, param.m_fPos);
  param.m_Diffuse[0] = colour;
  qvk::CNSprite::Draw(param, pDevice, nullptr);
}

}  // namespace

// The entry owns its tooltip: the window is destroyed before the object is deleted.
CStatusDraw::CReflects::~CReflects() {
  if (m_pToolTip != nullptr) {
    m_pToolTip->DestroyWindow();
    delete m_pToolTip;
  }
}

// Adds to the group opened last, so the caller must append a group first. An unknown name leaves a
// null entry, which Draw and Update skip.
void CStatusDraw::CReflects::AddAnim(const char* pszName, CImageBankMap* pBankMap) {
  if (m_Groups.empty()) return;
  const auto found = g_IconAnims.find(pszName);
  m_Groups.back().push_back(found != g_IconAnims.end() ? found->second->CreateSprAnim(pBankMap) : nullptr);
}

// Shows one group at a time and moves to the next after 90 draws. With three groups, phase 200
// shows group 2 and phase 270 is back at group 0. The phase also advances when there is no group
// to draw.
void CStatusDraw::CReflects::Draw(IDirect3DDevice9* pDevice, const float pos[3], D3DCOLOR colour) {
  if (!m_Groups.empty()) {
    const float scale[2] = {1.0f, 1.0f};
    for (const auto& anim : m_Groups[(m_dwPhase / kGroupDraws) % m_Groups.size()])
      if (anim) anim->Draw(pDevice, pos, scale, colour, 0, 0);
  }
  ++m_dwPhase;
}

CStatusDraw::CStatusDraw() {
  m_bReady = InitAnimCache();
  if (!m_bReady) return;
  try {
    LoadIcons();
  } catch (int) {
    ClearShared();  // the animations go while their cache is alive
    throw;
  }
}

// The order matters: the entries and the shared animations were made with the cache, so both go
// before it is freed.
CStatusDraw::~CStatusDraw() {
  ClearReflects();
  ClearShared();
  m_pAnimCache.reset();
}

bool CStatusDraw::InitAnimCache() {
  // Without the file system and the archive map nothing can be loaded.
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFileSys == nullptr ||
      g_pGameInterface->m_pPkdFileMap == nullptr)
    return false;
  m_pAnimCache = std::make_unique<CSprAnimMap>();
  return m_pAnimCache->Init(g_pGameInterface->m_pFileSys, g_pGameInterface->m_pPkdFileMap, false, nullptr);
}

// A filled table means that the shared data is loaded already, and nothing is done. The table
// keeps pointers to the definitions, not copies, so these must outlive it.
void CStatusDraw::LoadIcons() {
  if (!g_StatusTable.empty()) return;
  std::map<int32_t, const t_StatusIconDef*> defs;
  // emplace keeps the first definition of a repeated id, whereas for a repeated status the
  // assignment below keeps the last pair. Pairs naming an unknown definition are skipped.
  for (const t_StatusIconDef& def : GetStatusIconDefs()) defs.emplace(def.nId, &def);
  for (const t_StatusIconPair& pair : GetStatusIconPairs())
    if (const auto found = defs.find(pair.nDef); found != defs.end())
      g_StatusTable[pair.dwStatus] = found->second;
  for (uint32_t status = kPanelStatusFirst; status <= kPanelStatusLast; ++status)
    g_adwPanelOnly[status / 32] |= 1u << (status % 32);
  for (const auto& [status, def] : g_StatusTable)
    for (const char* pszName : def->apszAnim) LoadIconAnim(pszName);
}

// Each name is loaded once, however many definitions use it. An animation enters the map only
// after it has loaded, and a failure ends the whole construction with an exception.
void CStatusDraw::LoadIconAnim(const char* pszName) {
  if (pszName == nullptr || g_IconAnims.count(pszName) != 0) return;
  qvk::TNref_ptr<CIconAnim> anim(new CIconAnim(m_pAnimCache.get()));
  if (!anim->Load(pszName)) throw -1;
  g_IconAnims.emplace(pszName, anim);
}

bool CStatusDraw::IsPanelOnly(const t_StatusBuff& buff) {
  for (int i = 0; i < 3; ++i)
    if ((buff.adwStatus[i] & g_adwPanelOnly[i]) != 0) return true;
  return false;
}

// Solid for 30 seconds or more at 60 frames a second; below that the icon dips to alpha 15 and
// back over 2h frames, once in every 2hk. This means every 240 frames at first, every 48 below 15
// seconds and every 12 below 5 seconds. With 240 frames left, h is 6 and u is 246 % 12 = 6, which
// gives 255 - 240 = 15; with 243 left, u is 9 and the alpha 135.
uint32_t CStatusDraw::BlinkAlpha(int32_t nFramesLeft) {
  if (nFramesLeft >= 30 * 60) return 255;
  const int32_t h = nFramesLeft < 5 * 60 ? 6 : nFramesLeft < 15 * 60 ? 12 : 30;
  const int32_t k = nFramesLeft < 5 * 60 ? 1 : nFramesLeft < 15 * 60 ? 2 : 4;
  const int32_t u = (h + nFramesLeft) % (2 * h * k);
  // Beyond the dip the icon rests at full alpha. A remainder below 0 comes from a buff that is
  // past its end, which also stays solid.
  if (u < 0 || u > 2 * h) return 255;
  return static_cast<uint32_t>(255 - ((h - std::abs(u - h)) * 240) / h);
}

D3DCOLOR CStatusDraw::BlinkColor(const t_StatusBuff& buff) {
  // The difference is made signed so that an end time already past gives a negative count. The
  // product is taken in 64 bits because 60 times a long remaining time would overflow 32; 4000 ms
  // become 240 frames.
  const auto msLeft = static_cast<int32_t>(buff.dwEndTime - timeGetTime());
  const auto framesLeft = static_cast<int32_t>(int64_t{msLeft} * 60 / 1000);
  return BlinkAlpha(framesLeft) << 24 | 0xFFFFFF;
}

// The caller takes ownership of the control. Null without a UI system or when the window cannot be
// created, so users of the tooltip have to test it.
CGWIconBtnCtrlSt* CStatusDraw::MakeToolTip(bool bPanelOnly) const {
  if (m_pUISystem == nullptr) return nullptr;
  auto* pCtrl = new CGWIconBtnCtrlSt;
  if (!pCtrl->Create(m_pUISystem, u"", 0, 0, 32, 32, bPanelOnly ? kPanelStyle : kOverheadStyle,
                     kToolTipExStyle, nullptr, nullptr, 0, 0, 0)) {
    delete pCtrl;
    return nullptr;
  }
  pCtrl->SendToBack();
  return pCtrl;
}

qvk::TNref_ptr<CStatusDraw::CReflects> CStatusDraw::MakeReflects(const t_StatusBuff& buff) const {
  qvk::TNref_ptr<CReflects> reflects(new CReflects);
  // A random start keeps buffs that appear together from changing groups in step.
  reflects->m_dwPhase = static_cast<uint32_t>(rand());
  reflects->m_pToolTip = MakeToolTip(IsPanelOnly(buff));
  const std::vector<uint32_t> shown = ShownStatuses(buff);
  std::u16string caption;
  for (uint32_t status : shown) {
    const std::u16string text = GetStatusEffectText(status);
    if (text.empty()) continue;
    if (!caption.empty()) caption += u"\n";
    caption += text;
  }
  if (reflects->m_pToolTip != nullptr) reflects->m_pToolTip->SetIconInfo(1, 0, 0, caption.c_str(), 0, 0, 0);
  // One group per status that has a definition. A status without one still adds its text to the
  // caption but has no animation.
  for (uint32_t status : shown) {
    const auto def = g_StatusTable.find(status);
    if (def == g_StatusTable.end()) continue;
    reflects->m_Groups.emplace_back();
    for (const char* pszName : def->second->apszAnim)
      if (pszName != nullptr) reflects->AddAnim(pszName, BankMap());
  }
  return reflects;
}

// Only a buff id not seen yet builds an entry. Tooltip text and animations are then kept while the
// entry lives, even if the status bits of that id change.
void CStatusDraw::Refresh(const CStatusBuffList* pBuffs) {
  if (pBuffs == nullptr) return;
  const uint32_t dwNow = timeGetTime();
  for (const t_StatusBuff& buff : *pBuffs) {
    qvk::TNref_ptr<CReflects>& reflects = m_Reflects[buff.dwId];
    if (!reflects) reflects = MakeReflects(buff);
    reflects->m_dwLastTime = dwNow;
    reflects->m_dwLastFrame = static_cast<uint32_t>(m_nFrame);
  }
}

void CStatusDraw::Update() {
  for (auto it = m_Reflects.begin(); it != m_Reflects.end();) {
    // The subtraction is done in 64 bits so that it cannot overflow. The absolute value also drops
    // entries when the frame counter has jumped backwards.
    const int64_t age = int64_t{m_nFrame} - static_cast<int32_t>(it->second->m_dwLastFrame);
    if (std::abs(age) >= kReflectLife) {
      it = m_Reflects.erase(it);
      continue;
    }
    for (auto& group : it->second->m_Groups) {
      for (auto& anim : group) {
        if (!anim) continue;
        anim->Update(1);
        anim->CheckLoaded();
      }
    }
    ++it;
  }
}

// Stacks the icons downwards from the given point and starts a new column to the left once the
// next position lies below the limit. Buffs that are panel-only or have no icon take up no place.
void CStatusDraw::DrawOverhead(IDirect3DDevice9* pDevice, const CStatusBuffList* pBuffs, const float pos[3]) {
  if (!m_bReady || pBuffs == nullptr) return;
  // Comes before the icon set test, so the entries stay alive even when no icons can be drawn.
  Refresh(pBuffs);
  qvk::CNIconSet* pSet = ItemIconSet();
  if (pSet == nullptr) return;
  const CGameContextCl* pContext = GetGameContext();
  const int32_t viewY =
      pContext != nullptr && pContext->m_pMyCharaData != nullptr ? pContext->m_pMyCharaData->m_nViewY : 0;
  const float limit = kColumnHeight + static_cast<float>(viewY);
  float x = pos[0], y = pos[1];
  for (const t_StatusBuff& buff : *pBuffs) {
    qvk::t_IconImageInfo icon{};
    if (IsPanelOnly(buff) || !pSet->GetIcon(&icon, static_cast<int>(buff.dwIcon), 0, true)) continue;
    const auto w = static_cast<float>(icon.m_nWidth), h = static_cast<float>(icon.m_nHeight);
    const D3DCOLOR colour = BlinkColor(buff);
    const float at[3] = {x, y, pos[2]};
    const auto found = m_Reflects.find(buff.dwId);
    CReflects* pReflects = found != m_Reflects.end() ? found->second.Get() : nullptr;
    if (pReflects != nullptr && pReflects->m_pToolTip != nullptr)
      pReflects->m_pToolTip->SetWindowPos(static_cast<int>(x - w * 0.5f), static_cast<int>(y), 0, 0, 2);
    qvk::t_IconImageInfo marker{};
    // Buff ids 5000000 to 5999999 get the marker. It is drawn first so that the icon lies over it
    // at the same point.
    if (buff.dwId / 1000000 == kMarkedBuffGroup &&
        pSet->GetIcon(&marker, static_cast<int>(GetCategoryIconIndex(kMarkerCategory, kMarkerOffset)), 0,
                      true))
      DrawHalfIcon(pDevice, marker, at, colour);
    DrawHalfIcon(pDevice, icon, at, colour);
    if (pReflects != nullptr) {
      const float animAt[3] = {x - kAnimOffset, y + h * 0.5f - kAnimOffset, pos[2]};
      pReflects->Draw(pDevice, animAt, colour);
    }
    // Icons are drawn at half size, so the step down is half the icon's height and the step to the
    // next column half the width of the last icon drawn.
    y += h * 0.5f;
    if (y > limit) {
      y = pos[1];
      x -= w * 0.5f;
    }
  }
}

// Lays the panel-only buffs out in rows of seven cells, 16 apart; the eighth starts the second
// row. Returns the number of buffs whose entry was drawn, including entries that have no
// animation.
int32_t CStatusDraw::DrawInPanel(IDirect3DDevice9* pDevice, const CStatusBuffList* pBuffs,
                                 const float pos[3]) {
  if (!m_bReady || pBuffs == nullptr) return 0;
  Refresh(pBuffs);
  int32_t nDrawn = 0, nCell = 0;
  float x = pos[0], y = pos[1];
  for (const t_StatusBuff& buff : *pBuffs) {
    if (!IsPanelOnly(buff)) continue;
    const D3DCOLOR colour = BlinkColor(buff);
    if (const auto found = m_Reflects.find(buff.dwId); found != m_Reflects.end()) {
      const float at[3] = {x, y, pos[2]};
      found->second->Draw(pDevice, at, colour);
      ++nDrawn;
    }
    x += kPanelCell;
    if (++nCell % kPanelRow == 0) {
      x = pos[0];
      y += kPanelCell;
    }
  }
  return nDrawn;
}

// The width is worked out from the marker icon, not from the buffs' own icons. Without a usable
// marker a side of 64 is assumed: 376 / 32 gives 11 icons per column, so 12 buffs need two columns
// of 32, a width of 64.
int32_t CStatusDraw::GetOverheadWidth(const CStatusBuffList* pBuffs) const {
  if (pBuffs == nullptr) return 0;
  int32_t n = 0;
  for (const t_StatusBuff& buff : *pBuffs) n += IsPanelOnly(buff) ? 0 : 1;
  if (n == 0) return 0;
  int32_t w = kNoMarkerSide, h = kNoMarkerSide;
  qvk::t_IconImageInfo marker{};
  qvk::CNIconSet* pSet = ItemIconSet();
  if (pSet != nullptr &&
      pSet->GetIcon(&marker, static_cast<int>(GetCategoryIconIndex(kMarkerCategory, kMarkerOffset)), 0,
                    true) &&
      marker.m_nHeight >= 2) {  // a smaller marker would divide by zero
    w = marker.m_nWidth;
    h = marker.m_nHeight;
  }
  // At least one per column, since a very tall marker would make the quotient 0 and the next line
  // divides by it.
  const int32_t perColumn = std::max(1, kColumnPixels / (h / 2));
  return (n + perColumn - 1) / perColumn * (w / 2);
}
