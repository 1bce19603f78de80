#include "CMsgBalloonChara.h"

#include <algorithm>

void CMsgBalloonChara::AddMessage(uint32_t dwFontId, const char16_t* const (&apszText)[3],
                                  const uint32_t (&adwColor)[3], int32_t iCountdown, bool bAutoClose) {
  t_MsgBalloonMsg message;
  message.dwFontId = dwFontId;
  for (int i = 0; i < 3; ++i) {
    message.astrText[i] = apszText[i] ? apszText[i] : u"";
    message.adwColor[i] = adwColor[i];
  }
  message.iCountdown = iCountdown < 1 ? kDefaultCountdown : std::min(iCountdown, kMaxCountdown);
  message.bAutoClose = bAutoClose;
  m_Messages.push_back(std::move(message));
}

void CMsgBalloonChara::Update() {
  std::erase_if(m_Messages, [](const t_MsgBalloonMsg& message) { return message.bDone; });
  for (t_MsgBalloonMsg& message : m_Messages) {
    if (message.iCountdown >= 1) {
      --message.iCountdown;
    } else if (message.bAutoClose) {
      message.bDone = true;
    }
  }
}
