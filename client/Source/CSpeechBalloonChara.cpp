#include "CSpeechBalloonChara.h"

#include <algorithm>

void CSpeechBalloonChara::AddMessage(uint32_t dwFontId, const char16_t* pszText, bool bAutoClose,
                                     bool bPageSign) {
  t_SpeechBalloonMsg message;
  message.dwFontId = dwFontId;
  message.strText = pszText ? pszText : u"";
  while (!message.strText.empty() && message.strText.back() == u'\n') message.strText.pop_back();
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
      return;
    }
    if (message.iCountdown > 0) {
      --message.iCountdown;
    } else if (message.bAutoClose) {
      message.bDone = true;
    }
  }
}

int CSpeechBalloonChara::RemovePageMessages() {
  return static_cast<int>(
      std::erase_if(m_Messages, [](const t_SpeechBalloonMsg& message) { return message.bPageSign; }));
}
