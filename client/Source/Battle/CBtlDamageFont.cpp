/*
 * Shows numbers that rise and fade over a battle and slides in a skill's name. Init loads the
 * palettes, the digit animations and their image bank, which AddDamage needs before it can add
 * anything. One call there makes one or two popups; Update ages them and removes finished ones,
 * while Draw places them through the battle view and also steps their fade. Popups are given bare
 * pointers to the loaded data, so they must go before it does.
 */
#include "Battle/CBtlDamageFont.h"

#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"
#include "PaletteFile.h"
#include "Ui/CGWPlayWindows.h"
#include "Ui/CGWSkillNameFrame.h"
#include "Ui/CGWUIManager.h"

#include <Gam_CNFileSys.h>
#include <Gam_CNPkdFileHandle.h>
#include <Gam_CNPkdFileMap.h>
#include <Sys_NRand.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kPalettePackage = "resource/battlefont_clt.pkd";
constexpr const char* kAnimPackage = "resource/battlefont_amd.pkd";
constexpr const char* kDigitBank = "resource/battlefont.bnd";
constexpr const char* kAnimNames[CBtlDamageFont::kAnimCount] = {"damage0S.amd", "damage1S.amd", "damage0L.amd",
                                                                 "damage1L.amd", "miss0.amd"};
constexpr int32_t kSmallSpacing = 16, kLargeSpacing = 20, kMissSpacing = 80;
constexpr int kScatterX = 30, kScatterY = 20;
constexpr float kScatterLeft = 15.0f;
constexpr float kDigitDepth = 1.0f;
constexpr int32_t kHold = -2;
constexpr int kSkillNameX = 440, kSkillNameY = 112;
constexpr float kSkillNameStep = 10.0f;
constexpr int32_t kSkillNameSlideFrames = 20, kSkillNameHoldFrames = 60;

}  // namespace

// Characters other than 0 to 9 are skipped and take no room. A digit's value is the time set in
// its animation, so '7' stands at time 7.
bool t_BtlDamagePopup::Setup(float x, float y, const std::u16string& text, CImageBankHandle* pBank,
                             CSprAnimData* pAnim, int32_t nDigitSpacing, const uint32_t* pPalette) {
  fX = x;
  fY = y;
  strText = text;
  fAlpha = fAlphaTarget = 1.0f;
  fVelX = 0.0f;
  fVelY = kRiseSpeed;
  nLife = kLife;
  nSpacing = nDigitSpacing;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') continue;
    auto& digit = Digits.emplace_back(std::make_unique<CSprAnim>());
    digit->SetAnim(pAnim, pBank, pPalette);
    digit->SetTime(c - u'0');
    digit->SetLoop(kHold);
  }
  return true;
}

// A popup rises until kFadeFrames updates remain, then stands still and fades. The test is for
// equality, so kLife must be greater than kFadeFrames or the fade would not start.
bool t_BtlDamagePopup::Step() {
  if (--nLife <= 0) return false;
  if (nLife == kFadeFrames) {
    fAlphaTarget = 0.0f;
    fVelX = fVelY = 0.0f;
  }
  fX += fVelX;
  fY += fVelY;
  return true;
}

// Called from Draw, so the fade advances per draw and not per update. The alpha goes into the top
// byte over white: 0.5 gives 127, hence 0x7FFFFFFF.
D3DCOLOR t_BtlDamagePopup::StepColour() {
  constexpr float kStep = 1.0f / kFadeFrames;
  if (fAlpha < fAlphaTarget)
    fAlpha = std::min(fAlphaTarget, fAlpha + kStep);
  else if (fAlpha > fAlphaTarget)
    fAlpha = std::max(fAlphaTarget, fAlpha - kStep);
  return static_cast<D3DCOLOR>(static_cast<uint32_t>(fAlpha * 255.0f) << 24 | 0xFFFFFFu);
}

CBtlDamageFont::CBtlDamageFont() = default;

CBtlDamageFont::~CBtlDamageFont() {
  Release();
  if (m_pSkillName != nullptr && m_pSkillName->IsCreated()) m_pSkillName->DestroyWindow();
}

// Popups go first because they were given pointers to what is released after them. The pointers
// are nulled so that this can run again, as both Init and the destructor call it.
void CBtlDamageFont::Release() {
  m_Popups.clear();
  for (CSprAnimData*& pAnim : m_apAnim) {
    if (pAnim != nullptr) pAnim->Release();
    pAnim = nullptr;
  }
  if (m_pBank != nullptr) m_pBank->Release();
  m_pBank = nullptr;
  m_pAnimMap.reset();
  m_Palettes.clear();
}

void CBtlDamageFont::Init() {
  Release();
  if (g_pGameInterface == nullptr || g_pGameInterface->m_pFileSys == nullptr) return;
  qvk::CNFileSys* pFileSys = g_pGameInterface->m_pFileSys;
  qvk::CNPkdFileMap* pPkdMap = g_pGameInterface->m_pPkdFileMap;
  qvk::CNPkdFileHandle* pArchive = nullptr;
  std::vector<uint32_t> colours;
  // Appends a palette even if its file fails or is short, leaving zeros, so that later indices do
  // not shift. The result tells whether the package opened, not whether the palette was read.
  const auto load = [&](int set, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "damage_%02d_%02d.cl2", set, i);
    t_Palette& palette = m_Palettes.emplace_back();
    palette.fill(0);
    if (LoadCharaPaletteFile(pFileSys, pPkdMap, kPalettePackage, name, &colours, &pArchive))
      std::copy_n(colours.begin(), std::min(colours.size(), palette.size()), palette.begin());
    // Each load hands back its own use of the package.
    const bool bPackage = pArchive != nullptr;
    if (pArchive != nullptr) pArchive->Release();
    pArchive = nullptr;
    return bPackage;
  };
  // The package must load for the first palette; without it the font stays empty.
  if (!load(0, 0)) {
    m_Palettes.clear();
    return;
  }
  // Main palettes come first and outline ones after them, since AddDamage looks for an outline at
  // kMainPalettes plus 0 or 1.
  for (int i = 1; i < kMainPalettes; ++i) load(0, i);
  for (int i = 0; i < kOutlinePalettes; ++i) load(1, i);
  m_pAnimMap = std::make_unique<CSprAnimMap>();
  if (!m_pAnimMap->Init(pFileSys, pPkdMap, false, nullptr)) throw -1;
  const std::string animPackage = pFileSys->GetFullPathString(kAnimPackage);
  for (int i = 0; i < kAnimCount; ++i) m_pAnimMap->Get(&m_apAnim[i], kAnimNames[i], animPackage.c_str(), true);
  // A paletted bank: each number shows in the palette its blow picks.
  constexpr bool kPaletted = true;
  if (g_pGameInterface->m_pImageBankMap != nullptr)
    g_pGameInterface->m_pImageBankMap->Open(&m_pBank, pFileSys->GetFullPathString(kDigitBank).c_str(), false,
                                            kPaletted, false, true);
}

// A hit that is neither element-coloured nor a miss takes palette 2 whatever the other arguments
// are; otherwise the alternative palette wins over the element. Elements 2 to 11 go through the
// table, so 7 gives 10, and others give 0. Results reach 12, so kMainPalettes must be above that
// to stay clear of the outlines.
int32_t CBtlDamageFont::MainPaletteOf(bool bAltPalette, bool bElementColour, bool bMiss, int32_t nElement) {
  if (!bElementColour && !bMiss) return 2;
  if (bAltPalette) return 1;
  static constexpr int32_t kByElement[] = {0, 0, 3, 5, 4, 9, 8, 10, 6, 11, 7, 12};
  return nElement >= 2 && nElement <= 11 ? kByElement[nElement] : 0;
}

void CBtlDamageFont::AddPopup(float x, float y, const std::u16string& digits, int32_t nAnim, int32_t nSpacing,
                              size_t nPalette) {
  t_BtlDamagePopup& popup = m_Popups.emplace_back();
  popup.Setup(x, y, digits, m_pBank, m_apAnim[nAnim], nSpacing, m_Palettes[nPalette].data());
}

void CBtlDamageFont::AddDamage(float x, float y, const std::u16string& digits, bool bAltPalette,
                               bool bElementColour, bool bMiss, bool bLarge, int32_t nOutlineSign,
                               int32_t nElement) {
  if (!IsUsable()) return;
  // Rolled once per hit, so the outline and the number land on the same spot.
  const float sx = x + static_cast<float>(qvk::NRand(kScatterX)) - kScatterLeft;
  const float sy = y + static_cast<float>(qvk::NRand(kScatterY));
  // Added before the number, so that Draw, which walks the list in order, draws it first. A
  // negative sign takes the first outline palette, a positive one the second.
  if (nOutlineSign != 0 && !bMiss)
    AddPopup(sx, sy, digits, bLarge ? kLarge1 : kSmall1, bLarge ? kLargeSpacing : kSmallSpacing,
             kMainPalettes + (nOutlineSign < 0 ? 0 : 1));
  const int32_t nPalette = MainPaletteOf(bAltPalette, bElementColour, bMiss, nElement);
  if (bMiss)
    AddPopup(sx, sy, digits, kMiss, kMissSpacing, nPalette);
  else
    AddPopup(sx, sy, digits, bLarge ? kLarge0 : kSmall0, bLarge ? kLargeSpacing : kSmallSpacing, nPalette);
}

void CBtlDamageFont::ShowSkillName(const char16_t* pszName, uint8_t bySide) {
  // The window is made on first use and kept; after a failed creation the member stays null and
  // the next call tries again.
  if (m_pSkillName == nullptr) {
    const CGameContextCl* pContext = GetGameContext();
    CGWUISystem* pUi = pContext != nullptr && pContext->m_pUIManager != nullptr
                           ? pContext->m_pUIManager->GetUISystem()
                           : nullptr;
    auto pFrame = std::make_unique<CGWSkillNameFrame>();
    if (pUi == nullptr || !pFrame->Create(pUi, u"", kSkillNameX, kSkillNameY, 320, 56, 0x10100022, 0x1000,
                                          nullptr, nullptr, kWndSkillName, 0, 0))
      return;
    m_pSkillName = std::move(pFrame);
  }
  m_pSkillName->SetSkillName(pszName, bySide);
  m_pSkillName->ShowWindow(GW_SW_NORMAL | 0x100);
  m_fSlideX = float(kSkillNameX);
  m_pSkillName->SetOffset(kSkillNameX, kSkillNameY);
  m_pSkillName->UpdatePosition();
  m_nSlideState = 1;
  m_nSlideCounter = 0;
}

// State 1 slides 10 pixels per update for 20 updates, from 440 to 240; state 2 holds for 60 and
// then hides the window, and state 0 is idle.
void CBtlDamageFont::UpdateSkillName() {
  if (m_pSkillName == nullptr || m_nSlideState == 0) return;
  if (m_nSlideState == 1) {
    m_fSlideX -= kSkillNameStep;
    if (++m_nSlideCounter >= kSkillNameSlideFrames) m_nSlideState = 2, m_nSlideCounter = 0;
    m_pSkillName->SetOffset(int(m_fSlideX), kSkillNameY);
    m_pSkillName->UpdatePosition();
  } else if (++m_nSlideCounter >= kSkillNameHoldFrames) {
    m_nSlideState = 0;
    m_pSkillName->ShowWindow(GW_SW_HIDE);
  }
}

void CBtlDamageFont::Update() {
  for (auto it = m_Popups.begin(); it != m_Popups.end();)
    it = it->Step() ? std::next(it) : m_Popups.erase(it);
  UpdateSkillName();
}

void CBtlDamageFont::Draw(IDirect3DDevice9* pDevice, const t_BtlViewParam& view) {
  const float scale[2] = {1.0f, 1.0f};
  for (t_BtlDamagePopup& popup : m_Popups) {
    // Projected anew for each draw, so a number keeps its place in the scene when the view moves.
    const qvk::CNVec2 at = BtlViewToScreen(view, popup.fX, popup.fY);
    const D3DCOLOR colour = popup.StepColour();
    const int32_t nCount = static_cast<int32_t>(popup.Digits.size());
    // Centres the row by its digit count: three digits at spacing 16 are placed at -24, -8 and 8
    // from the point.
    float x = at.x - static_cast<float>(popup.nSpacing * nCount / 2);
    for (auto& digit : popup.Digits) {
      const float pos[3] = {x, at.y, kDigitDepth};
      digit->Draw(pDevice, pos, scale, colour, 0, 0);
      digit->CheckLoaded();
      x += static_cast<float>(popup.nSpacing);
    }
  }
}
