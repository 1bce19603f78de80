// The chat data's ports in the running game: the own actor of the game
// context, the network context's game-server link and chat clients, and
// the system-line, balloon and look-cache outputs.
#pragma once

#include "CChatPorts.h"

class CChatPortsCl : public CChatPorts {
 public:
  bool GetOwn(t_ChatOwn& out) override;
  bool FindActor(uint64_t qwId, bool& bOwn) override;
  void SendToGameServer(const std::vector<uint8_t>& message) override;
  bool IsChatClientReady() override;
  bool SendToChatServer(uint8_t byChannel, const std::u16string& text, const std::u16string& name,
                        const std::u16string* pTarget, uint32_t dwGmMark, uint32_t dwExtra) override;
  int GetChatClientCount() override;
  bool PopChatEvent(int nIndex, t_ChatEvent& out) override;
  void PutLine(int nChatType, uint32_t dwColorId, bool bAnnounce, const std::u16string& text) override;
  void PutBalloon(uint64_t qwId, int nChatType, uint32_t dwColorId, bool bAnnounce,
                  const std::u16string& text) override;
  void PutChatRoomLine(uint64_t qwSpeakerId, const std::u16string& text) override;
  void AddFaceChat(uint64_t qwId, const std::u16string& name, const std::u16string& text, int nKind,
                   bool bGmMark) override;
  void SetOwnLastLine(const std::u16string& text) override;
  void RequestLook(uint64_t qwId) override;
  bool IsBlockedName(const std::u16string& name) override;
  void SendChatModeReq(uint32_t dwValue) override;
  std::u16string FormatMsg(uint32_t dwNumber, const std::vector<std::u16string>& args) override;
  uint32_t NowMs() override;
  time_t NowSeconds() override;
};

// The message's text formatted with up to three text arguments.
std::u16string FormatChatMsg(uint32_t dwNumber, const std::vector<std::u16string>& args);
