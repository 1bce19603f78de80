// What the chat data reaches outside itself: the own character's words, the
// game-server link, the chat clients, the chat windows, balloons and face
// chat, the message texts and the clocks. The client's ports
// (CChatPortsCl) reach the running game; tests give their own.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The own character as the router reads it.
struct t_ChatOwn {
  uint64_t m_qwId = 0;
  uint32_t m_dwFloorId = 0;
  uint32_t m_dwKind = 0;        // 1: player character
  uint32_t m_dwFlagWord = 0;    // bit 0x200: the chat server barred
  uint32_t m_dwAttrWord = 0;    // bit 0x04 GM; privileges
  uint32_t m_dwStatusFlags = 0;  // bit 0x01000000: GM mark shown
  uint32_t m_dwModeFlags = 0;   // bit 0x1000: whispers refused
  uint32_t m_dwPartyId = 0;
  uint32_t m_dwCircleId = 0;
  uint32_t m_adwPos[2] = {};
  std::u16string m_Name;
};

// One event of a chat client.
struct t_ChatEvent {
  int m_nCode = 0;  // 1 own line delivered, 2 another's line, 3 target unreachable, else errors
  int m_nChannel = -1;
  std::u16string m_Text;
  std::u16string m_Sender;
  std::u16string m_Target;
  uint8_t m_byFlags = 0;  // bit 0: GM mark
  uint32_t m_dwNumber = 0;
  uint64_t m_qwSenderId = 0;
};

class CChatPorts {
 public:
  virtual ~CChatPorts() = default;

  virtual bool GetOwn(t_ChatOwn& out) = 0;
  // A known actor; bOwn tells whether it is the own character.
  virtual bool FindActor(uint64_t qwId, bool& bOwn) = 0;
  virtual void SendToGameServer(const std::vector<uint8_t>& message) = 0;

  virtual bool IsChatClientReady() = 0;
  // Sends through chat client 0; false when it does not take the line.
  virtual bool SendToChatServer(uint8_t byChannel, const std::u16string& text, const std::u16string& name,
                                const std::u16string* pTarget, uint32_t dwGmMark, uint32_t dwExtra) = 0;
  virtual int GetChatClientCount() = 0;
  // One event of the connected client at that index; false for none.
  virtual bool PopChatEvent(int nIndex, t_ChatEvent& out) = 0;

  // A finished line for the chat windows (bAnnounce: the announcement's
  // display flag).
  virtual void PutLine(int nChatType, uint32_t dwColorId, bool bAnnounce, const std::u16string& text) = 0;
  virtual void PutBalloon(uint64_t qwId, int nChatType, uint32_t dwColorId, bool bAnnounce,
                          const std::u16string& text) = 0;
  virtual void PutChatRoomLine(uint64_t qwSpeakerId, const std::u16string& text) = 0;
  virtual void AddFaceChat(uint64_t qwId, const std::u16string& name, const std::u16string& text, int nKind,
                           bool bGmMark) = 0;
  virtual void SetOwnLastLine(const std::u16string& text) = 0;
  virtual void RequestLook(uint64_t qwId) = 0;
  virtual bool IsBlockedName(const std::u16string& name) = 0;
  virtual void SendChatModeReq(uint32_t dwValue) = 0;

  // The message's text formatted with the arguments.
  virtual std::u16string FormatMsg(uint32_t dwNumber, const std::vector<std::u16string>& args) = 0;
  virtual uint32_t NowMs() = 0;
  virtual time_t NowSeconds() = 0;
};
