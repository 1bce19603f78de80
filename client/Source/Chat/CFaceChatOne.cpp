/*
 * Builds one speaker's portrait from a cached appearance record and runs it through its life on
 * screen. SetFace stores the speaker and tries to build the face; while the appearance is missing
 * it fails and can be called again. Speak restarts the life and sets the mouth going, and Update,
 * called once a frame, holds full alpha, fades, then slides until the portrait is marked finished.
 * Draw only reads that state, using one colour for face and name.
 */
#include "CFaceChatOne.h"

#include "CCharaFace.h"
#include "CCharaLookCache.h"
#include "CGWImageSrcManager.h"
#include "CGWRenderSet.h"
#include "CGWUISystem.h"
#include "CGWUiSkinManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"

#include <DX9_CNDxGraphics.h>
#include <ZivA_CNFontManager.h>
#include <win32.h>

#include <array>

namespace {

constexpr char16_t kEllipsis[] = u"...";
constexpr size_t kNameMax = 31;
constexpr int kSlideStep = 19;
constexpr float kFadeStep = 0.015f;
constexpr int kNameX = 8, kNameY = 100;

// Null means the look is not known yet. The second lookup catches a record that is already in the
// cache when the request returns.
const t_CharaLookRecord* FindLook(uint64_t qwSpeaker) {
  CGameContextCl* pContext = GetGameContext();
  CCharaLookCache* pCache = pContext != nullptr ? pContext->m_pLookCache : nullptr;
  if (pCache == nullptr) return nullptr;
  if (const t_CharaLookRecord* pLook = pCache->Find(qwSpeaker)) return pLook;
  pCache->RequestLook(qwSpeaker);
  return pCache->Find(qwSpeaker);
}

int Font7Width(const std::u16string& text) {
  qvk::CNFont* pFont = g_pGameInterface != nullptr && g_pGameInterface->m_pFontMan != nullptr
                           ? g_pGameInterface->m_pFontMan->GetFont(static_cast<int>(CFaceChatOne::kFont))
                           : nullptr;
  int width = 0;
  if (pFont != nullptr && !text.empty())
    pFont->GetTextExtentW(text.c_str(), static_cast<int>(text.size()), 0, &width, nullptr);
  return width;
}

CGWImageSrcManager* UiImages() {
  CGameContextCl* pContext = GetGameContext();
  return pContext != nullptr && pContext->m_pUISystem != nullptr ? pContext->m_pUISystem->GetImageSrc()
                                                                 : nullptr;
}

}  // namespace

CFaceChatOne::CFaceChatOne() = default;
CFaceChatOne::~CFaceChatOne() = default;

std::u16string CFaceChatOne::FitName(const std::u16string& name,
                                     const std::function<int(const std::u16string&)>& width) {
  // Room for the dots is set aside first: with dots 12 wide, 84 − 12 leaves 72 for the letters. An
  // uncut name gets the same room, so one 80 wide is shortened too.
  const int room = kNameWidth - width(kEllipsis);
  size_t count = 0;
  while (count < name.size() && width(name.substr(0, count + 1)) <= room) ++count;
  if (count == 0) return kEllipsis;
  if (name.size() > count) return name.substr(0, count) + kEllipsis;
  return name.substr(0, kNameMax);
}

int CFaceChatOne::MouthLoops(size_t uChars) {
  if (uChars < 6) return 2;
  if (uChars < 16) return 4;
  if (uChars < 26) return 6;
  if (uChars < 36) return 8;
  return 10;
}

bool CFaceChatOne::SetFace(const char16_t* pszName, uint64_t qwSpeaker, uint32_t dwKind,
                           uint32_t dwExpression) {
  m_qwSpeaker = qwSpeaker;
  m_dwKind = dwKind;
  m_dwExpression = dwExpression;
  if (pszName != nullptr) m_FullName = m_Name = pszName;
  const t_CharaLookRecord* pLook = FindLook(qwSpeaker);
  const CGameContextCl* pContext = GetGameContext();
  if (pLook == nullptr || pContext == nullptr) return false;
  std::array<uint8_t, 24> desc{};
  // Unpacks six words into 24 bytes, lowest byte first: 0x11223344 becomes 44, 33, 22, 11.
  for (size_t i = 0; i < desc.size(); ++i)
    desc[i] = static_cast<uint8_t>(pLook->look.adwWords[i / 4] >> (8 * (i % 4)));
  m_pFace = std::make_unique<CCharaFace>(pContext->m_pFaceData);
  m_bBuilt = m_pFace->BuildFromKind(desc, dwExpression);
  if (m_bBuilt) m_pFace->SetEyeLoop(-1);
  if (!m_FullName.empty()) m_Name = FitName(m_FullName, Font7Width);
  return m_bBuilt;
}

void CFaceChatOne::SetExpression(uint32_t dwExpression) {
  if (dwExpression == m_dwExpression) return;
  // The old face goes first: if the look is no longer in the cache, SetFace returns early, and the
  // flag must not claim a face with the old expression.
  m_pFace.reset();
  m_bBuilt = false;
  SetFace(nullptr, m_qwSpeaker, m_dwKind, dwExpression);
}

void CFaceChatOne::Restart(uint32_t dwNow) {
  m_dwStart = dwNow;
  m_fAlpha = 1.0f;
  m_bSliding = false;
  m_nSlide = 0;
  m_dwColor = 0xFFFFFFFF;
}

bool CFaceChatOne::Speak(const std::u16string& text) {
  // The life restarts even without a built face. Update must be given times from this same clock.
  Restart(timeGetTime());
  if (!m_bBuilt) return false;
  m_nMouthLoops = MouthLoops(text.size());
  m_pFace->SetMouthLoop(m_nMouthLoops);
  return true;
}

void CFaceChatOne::Update(uint32_t dwNow) {
  if (m_bSliding) {
    // At 19 a frame the slide takes six frames to pass 96: the fifth reaches 95, the sixth 114.
    m_nSlide += kSlideStep;
    if (m_nSlide > kSize) m_bFinished = true;
  } else if (dwNow - m_dwStart > m_dwLifetime * 1000u) {
    // The unsigned subtraction keeps the age right when the tick count wraps. From 1.0, steps of
    // 0.015 fall below zero on the 67th frame, and the slide moves from the frame after.
    m_fAlpha -= kFadeStep;
    if (m_fAlpha < 0.0f) {
      m_fAlpha = 0.0f;
      m_bSliding = true;
    }
  } else {
    m_fAlpha = 1.0f;
  }
  // Alpha 0.5 gives 127, so the colour is 0x7FFFFFFF. The clamp above keeps a negative value out
  // of the unsigned cast.
  m_dwColor = (static_cast<uint32_t>(m_fAlpha * 255.0f) << 24) | 0xFFFFFFu;
}

void CFaceChatOne::Draw(CGWDrawContext* ctx, int x, int y) const {
  if (ctx == nullptr) return;
  if (m_pFace != nullptr) m_pFace->Draw(ctx->m_pd3dDevice, x, y, m_dwColor);
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pUISystem != nullptr)
    pContext->m_pUISystem->GetRenderSet()->DrawText(ctx, x + kNameX, y + kNameY, kFont, m_Name.c_str(),
                                                    m_dwColor);
}

void CFaceChatOne::DrawFrame(const CGWUiSkinManager& skin, CGWDrawContext* ctx, int x, int y,
                             uint32_t dwColor) {
  CGWImageSrcManager* pImages = UiImages();
  if (ctx == nullptr || pImages == nullptr) return;
  const RECT frame{x, y, x + kSize, y + kSize};
  pImages->SetImageColor(kFrameImage, dwColor);
  pImages->DrawImage(ctx, kFrameImage, &frame, nullptr);
  pImages->SetImageColor(kFrameImage, 0xFFFFFFFF);
  // The plate's pieces are placed by their skin offsets from the portrait's
  // corner: an empty base rectangle, not the frame they would be stretched over.
  const RECT corner{x, y, x, y};
  for (uint32_t dwPart : {kNamePlateLeft, kNamePlateMiddle, kNamePlateRight}) {
    pImages->SetImageColor(dwPart, dwColor);
    skin.DrawPart(pImages, dwPart, corner, ctx);
  }
}
