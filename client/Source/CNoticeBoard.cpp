/*
 * Runs queued text notices across the battle screen, with the queue order as the showing order.
 * AddNotice appends, and Draw walks from the front, works out a notice's place from that notice's
 * own frame counter and stops at the first one that is not yet leaving. Init has to run before a
 * banner can appear, because it makes the three pieces that DrawBanner stretches behind the text.
 * Time is counted in Draw calls, so a notice the walk does not reach stands still.
 */
#include "CNoticeBoard.h"

#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnim.h"
#include "CSprAnimData.h"
#include "CSprAnimMap.h"
#include "DrawGlowText.h"
#include "SysMsgOutput.h"

#include <Gam_CNFileSys.h>
#include <ZivA_CNFont.h>
#include <ZivA_CNFontManager.h>

namespace {

constexpr float kGlyphSize = 16.0f;
constexpr float kRestX = 160.5f, kBaseY = 194.5f;
constexpr float kPixelsPerSpeed = 32.0f;
constexpr float kRunIn = 200.0f;  // beyond the text's width
constexpr float kLeaveX = 800.0f;
constexpr float kHalfBand = 12.0f;
constexpr float kPieceHeight = 40.0f;
constexpr float kPieceWidths[3] = {32.0f, 176.0f, 32.0f};
constexpr uint32_t kShadowColor = 0x60000000;
constexpr float kShadowOffset = 2.0f, kShadowGlowScale = 2.5f;
constexpr int kChatType = 14;

qvk::CNFont* NoticeFont() {
  qvk::CNFontManager* pFonts = g_pGameInterface != nullptr ? g_pGameInterface->m_pFontMan : nullptr;
  return pFonts != nullptr ? pFonts->GetFont(CNoticeBoard::kNoticeFont) : nullptr;
}

}  // namespace

CNoticeBoard::CNoticeBoard() = default;

CNoticeBoard::~CNoticeBoard() {
  Term();
}

void CNoticeBoard::Init(qvk::CNFileSys* pFileSys, qvk::CNPkdFileMap* pPkdMap, CImageBankMap* pBankMap) {
  // A second Init would otherwise overwrite the bank and data pointers without releasing them;
  // this also empties the queue.
  Term();
  m_pAnimCache = std::make_unique<CSprAnimMap>();
  if (!m_pAnimCache->Init(pFileSys, pPkdMap, false, nullptr)) throw -1;
  if (pFileSys != nullptr && pBankMap != nullptr)
    pBankMap->Open(&m_pBank, pFileSys->GetFullPathString("resource/help.bnd").c_str(), false, false, false,
                   true);
  if (pFileSys != nullptr)
    m_pAnimCache->Get(&m_pAnimData, "text_01.amd",
                      pFileSys->GetFullPathString("resource/battlefont_amd.pkd").c_str(), true);
  for (int32_t i = 0; i < 3; ++i) {
    m_Pieces[i] = std::make_unique<CSprAnim>();
    m_Pieces[i]->SetAnim(m_pAnimData, m_pBank, nullptr);
    m_Pieces[i]->SetTime(i);
    m_Pieces[i]->SetLoop(-2);
  }
}

void CNoticeBoard::Term() {
  // The pieces go first because SetAnim handed them the data and the bank, and the cache goes
  // after the data it supplied. With the pointers nulled, the destructor can run after an explicit
  // Term without a second Release.
  for (auto& piece : m_Pieces) piece.reset();
  if (m_pAnimData != nullptr) m_pAnimData->Release();
  m_pAnimData = nullptr;
  if (m_pBank != nullptr) m_pBank->Release();
  m_pBank = nullptr;
  m_pAnimCache.reset();
  m_Notices.clear();
}

void CNoticeBoard::AddNotice(const char16_t* pszText, uint32_t dwColor, float fSpeed, uint32_t dwHold,
                             bool bSilent, uint32_t dwChatColorId) {
  t_Notice notice;
  // A null text is queued as an empty one and still runs its full course.
  notice.strText = pszText != nullptr ? pszText : u"";
  notice.dwColor = dwColor;
  notice.fSpeed = fSpeed;
  notice.dwHold = dwHold;
  // The text goes in as an argument, so a percent sign in it is not read as a format. This has to
  // precede the move below, which takes strText away.
  if (!bSilent) PutSysMsgF(kChatType, dwChatColorId, u"%s", notice.strText.c_str());
  m_Notices.push_back(std::move(notice));
}

void CNoticeBoard::DrawBanner(IDirect3DDevice9* pDevice, float x, float y, float w) {
  const float top = y - kHalfBand, bottom = y + kHalfBand;
  // With w = 100 the edges are x - 50, x - 10, x + 70 and x + 110: two caps of 40 around a middle
  // of 80, scaled by 1.25 and about 0.45.
  const float edges[4] = {x - (w * 0.2f + 30.0f), x - (w * 0.2f - 10.0f), x + w * 0.8f - 10.0f,
                          x + w * 0.8f + 30.0f};
  for (int i = 0; i < 3; ++i) {
    if (!m_Pieces[i]) continue;
    // The pieces are taller than the band (40 against 24), so they start at y - 20 and stay
    // centred on y.
    const float pos[3] = {edges[i], top + (bottom - top - kPieceHeight) / 2.0f, 1.0f};
    const float scale[2] = {(edges[i + 1] - edges[i]) / kPieceWidths[i], 1.0f};
    m_Pieces[i]->Draw(pDevice, pos, scale, 0xFFFFFFFF, 0, 0);
    m_Pieces[i]->CheckLoaded();
  }
}

void CNoticeBoard::Draw(IDirect3DDevice9* pDevice, float fOriginX, float fOriginY) {
  qvk::CNFont* pFont = NoticeFont();
  // Without the font the notices run their course without text.
  const float s = pFont != nullptr && pFont->GetPixelHeight() > 0
                      ? kGlyphSize / static_cast<float>(pFont->GetPixelHeight())
                      : 0.0f;
  const float y = fOriginY + kBaseY, restX = fOriginX + kRestX;
  for (auto it = m_Notices.begin(); it != m_Notices.end();) {
    t_Notice& notice = *it;
    const int nLength = static_cast<int>(notice.strText.size());
    int nWidth = 0, nHeight = 0;
    if (pFont != nullptr) pFont->GetTextExtentW(notice.strText.c_str(), nLength, 0, &nWidth, &nHeight);
    const float w = static_cast<float>(nWidth) * s;
    const float v = notice.fSpeed * kPixelsPerSpeed;
    // Needs a speed above zero. With w = 100 and speed 1, v is 32 and the way in of 300 takes
    // 9.375 frames: frame 9 draws 12 left of rest and frame 10 at rest.
    const float inTime = (w + kRunIn) / v;
    const auto f = static_cast<float>(notice.dwFrame);
    float x = restX;
    bool bLast = true;
    if (f < inTime) {
      x = restX - (w + kRunIn) + f * v;
    } else if (const float d = f - inTime; d >= static_cast<float>(notice.dwHold)) {
      // Continuing that example with a hold of 60, frame 70 is the first to leave, 0.625 frames
      // past the hold, so 20 right of rest.
      x = restX + (d - static_cast<float>(notice.dwHold)) * v;
      bLast = false;
      // The banner reaches 0.2 w to the left of x, so a wider notice travels further before it is
      // dropped.
      if (x > w * 0.2f + kLeaveX) {
        it = m_Notices.erase(it);
        continue;
      }
    }
    ++notice.dwFrame;
    DrawBanner(pDevice, x, y, w);
    DrawGlowText(pDevice, pFont, x, y, notice.strText.c_str(), nLength, kGlyphSize, kGlyphSize,
                 notice.dwColor, 0.2f, 0.5f, 1.0f, g_NoticeGlow, pFont, kShadowColor, kShadowOffset,
                 kShadowOffset, kShadowGlowScale, g_NoticeGlow);
    // A notice sliding in or resting ends the walk, so those behind it keep frame 0 until it
    // starts to leave.
    if (bLast) break;
    ++it;
  }
}
