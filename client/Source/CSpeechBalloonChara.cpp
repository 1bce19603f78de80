/*
 * Queues one character's messages, types them out and draws them. Update alone moves the text and
 * the countdowns on, while Draw shows the present state and changes nothing in the queue. A
 * message marked done stays in the list until the next Update erases it, so Draw has to skip it.
 */
#include "CSpeechBalloonChara.h"

#include "BalloonDraw.h"
#include "CBalloonImageManager.h"
#include "TextLines.h"

#include <ZivA_CNFont.h>

#include <algorithm>

namespace {

constexpr int32_t kFrameMargin = 16;

}  // namespace

void CSpeechBalloonChara::AddMessage(uint32_t dwFontId, const char16_t* pszText, bool bAutoClose,
                                     bool bPageSign) {
  t_SpeechBalloonMsg message;
  message.dwFontId = dwFontId;
  message.strText = pszText ? pszText : u"";
  while (!message.strText.empty() && message.strText.back() == u'\n') message.strText.pop_back();
  // A text of 5 characters stays (5 + 12) * 10 = 170 frames; from 18 characters on the limit of
  // 300 holds.
  message.iCountdown =
      std::min<int32_t>((static_cast<int32_t>(message.strText.size()) + 12) * 10, kMaxCountdown);
  message.bAutoClose = bAutoClose;
  message.bPageSign = bPageSign;
  m_Messages.push_back(std::move(message));
}

void CSpeechBalloonChara::Update() {
  std::erase_if(m_Messages, [](const t_SpeechBalloonMsg& message) { return message.bDone; });
  for (t_SpeechBalloonMsg& message : m_Messages) {
    if (message.dwRevealed < message.strText.size()) {
      ++message.dwRevealed;
      // Messages before this one have already counted down in this frame; those after it neither
      // type nor count.
      break;
    }
    // Without auto close a message rests at 0 and stays until another call removes it.
    if (message.iCountdown > 0) {
      --message.iCountdown;
    } else if (message.bAutoClose) {
      message.bDone = true;
    }
  }
  if (!m_Messages.empty() && m_pImages != nullptr) m_pImages->Update();
}

int CSpeechBalloonChara::RemovePageMessages() {
  return static_cast<int>(
      std::erase_if(m_Messages, [](const t_SpeechBalloonMsg& message) { return message.bPageSign; }));
}

void CSpeechBalloonChara::Draw(IDirect3DDevice9* pDevice, float x, float y, const RECT* pViewport) const {
  if (m_Messages.empty()) return;
  const CBalloonViewport viewport(pDevice, pViewport);
  const qvk::CNFont* pBalloonFont = FindBalloonFont(kBalloonFontId);
  if (pBalloonFont == nullptr) return;
  // The wrap width comes from the balloon font even for messages in another font.
  const int32_t nWidth = BalloonWrapWidth(*pBalloonFont);
  struct t_Size {
    int32_t w = 0;
    int32_t h = 0;
  };
  std::vector<t_Size> sizes;
  int32_t maxW = 0;
  int32_t maxH = 0;
  for (const t_SpeechBalloonMsg& message : m_Messages) {
    t_Size size;
    // Measures the whole text, not only the revealed part, so the frame has its full size from the
    // first character on.
    MeasureWrappedText(message.strText.c_str(), static_cast<int32_t>(message.strText.size()),
                       static_cast<int32_t>(message.dwFontId == 0 ? kBalloonFontId : message.dwFontId), 0, nWidth,
                       &size.w, &size.h);
    // Each message gets an entry, even one that is skipped below, so both lists share the same
    // index.
    sizes.push_back(size);
    maxW = std::max(maxW, size.w);
    maxH = std::max(maxH, size.h);
  }
  // The widest message sets the left edge for all: with maxW 100 and x 200 it is 200 - 52 + 2 =
  // 150.
  const float fx = x - static_cast<float>((maxW + 4) / 2) + 2.0f;
  float fy = y - static_cast<float>(maxH + 4) + 2.0f;
  for (size_t i = 0; i < m_Messages.size(); ++i) {
    const t_SpeechBalloonMsg& message = m_Messages[i];
    qvk::CNFont* pFont = FindBalloonFont(message.dwFontId);
    if (message.bDone || pFont == nullptr) continue;
    const auto X = static_cast<int32_t>(fx);
    const auto Y = static_cast<int32_t>(fy);
    const RECT frame{X - kFrameMargin, Y - kFrameMargin, X + sizes[i].w + kFrameMargin, Y + sizes[i].h + kFrameMargin};
    if (m_pImages != nullptr) {
      m_pImages->DrawFrame(pDevice, frame.left, frame.top, frame.right, frame.bottom, -1);
      if (message.bPageSign && message.dwRevealed >= message.strText.size()) m_pImages->DrawPageSign(pDevice, frame);
    }
    DrawRevealedText(pDevice, *pFont, nWidth, message.strText, static_cast<int32_t>(message.dwRevealed), X, fy);
  }
}
