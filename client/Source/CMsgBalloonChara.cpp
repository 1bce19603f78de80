/*
 * Keeps a character's notices and paints them as one balloon. AddMessage queues a notice, Update
 * ages the queue by one frame, and Draw measures the notices, fills one box and writes the lines
 * into it. All three share m_Messages, kept in order of arrival. bDone links ageing to drawing:
 * Draw writes no text for a notice so marked, and the next Update removes it.
 */
#include "CMsgBalloonChara.h"

#include "BalloonDraw.h"
#include "TextLines.h"

#include <DX9_NDxDraw.h>
#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr D3DCOLOR kBoxColour = 0xC0000000;

}  // namespace

void CMsgBalloonChara::AddMessage(uint32_t dwFontId, const char16_t* const (&apszText)[3],
                                  const uint32_t (&adwColor)[3], int32_t iCountdown, bool bAutoClose) {
  t_MsgBalloonMsg message;
  message.dwFontId = dwFontId;
  for (int i = 0; i < 3; ++i) {
    // A null pointer must not reach the string assignment, which reads up to a terminator.
    message.astrText[i] = apszText[i] ? apszText[i] : u"";
    message.adwColor[i] = adwColor[i];
  }
  message.iCountdown = iCountdown < 1 ? kDefaultCountdown : std::min(iCountdown, kMaxCountdown);
  message.bAutoClose = bAutoClose;
  m_Messages.push_back(std::move(message));
}

void CMsgBalloonChara::Update() {
  // Erasing comes before counting, so a notice marked done stays in the list until the following
  // call. With countdown 1 and auto close, the first call brings it to 0, the second marks it and
  // the third removes it.
  std::erase_if(m_Messages, [](const t_MsgBalloonMsg& message) { return message.bDone; });
  for (t_MsgBalloonMsg& message : m_Messages) {
    if (message.iCountdown >= 1) {
      --message.iCountdown;
    } else if (message.bAutoClose) {
      message.bDone = true;
    }
  }
}

void CMsgBalloonChara::Draw(IDirect3DDevice9* pDevice, float x, float y, const RECT* pViewport) const {
  if (m_Messages.empty()) return;
  const CBalloonViewport viewport(pDevice, pViewport);
  const qvk::CNFont* pBalloonFont = FindBalloonFont(kBalloonFontId);
  if (pBalloonFont == nullptr) return;
  const int32_t nWidth = BalloonWrapWidth(*pBalloonFont);
  int32_t maxW = 0;
  int32_t maxH = 0;
  for (const t_MsgBalloonMsg& message : m_Messages) {
    if (FindBalloonFont(message.dwFontId) == nullptr) continue;
    int32_t sumH = 0;
    for (const std::u16string& text : message.astrText) {
      int32_t w = 0;
      int32_t h = 0;
      MeasureWrappedText(text.c_str(), static_cast<int32_t>(text.size()),
                         static_cast<int32_t>(message.dwFontId == 0 ? kBalloonFontId : message.dwFontId), 0, nWidth,
                         &w, &h);
      maxW = std::max(maxW, w);
      sumH += h;
    }
    maxH = std::max(maxH, sumH);
  }
  // The extra 4 is a margin of 2 on each side: a widest line of 100 gives a box 104 wide that
  // starts 52 left of x.
  float fx = x - static_cast<float>((maxW + 4) / 2);
  float fy = y - static_cast<float>(maxH + 4);
  const auto X = static_cast<LONG>(fx);
  const auto Y = static_cast<LONG>(fy);
  const RECT box{X, Y, X + maxW + 4, Y + maxH + 4};
  qvk::NDxFillRectR(pDevice, &box, 1.0f, kBoxColour);
  fx += 2.0f;
  fy += 2.0f;
  for (const t_MsgBalloonMsg& message : m_Messages) {
    qvk::CNFont* pFont = FindBalloonFont(message.dwFontId);
    if (message.bDone || pFont == nullptr) continue;
    for (int i = 0; i < 3; ++i) {
      const std::u16string& text = message.astrText[i];
      if (!text.empty())
        pFont->DrawTextW(pDevice, static_cast<int>(fx), static_cast<int>(fy), nullptr, text.c_str(),
                         static_cast<int>(text.size()), message.adwColor[i]);
      // An empty text still takes up a line, so later ones keep their place.
      fy += static_cast<float>(pFont->GetPixelHeight());
    }
  }
}
