// The chat server of the loopback servers: Net2 over reliable UDP, as the
// client's chat client speaks it. Every chat line is answered with its
// result: delivered (11), or for a whisper to a name nobody here carries
// "cannot be reached" (12). Whispers to the other character are answered by
// it in its own words. Pumped by the owner; main thread only.
#pragma once

#include "Net_CNet2App.h"
#include "Net_CNet2UdpMsg.h"

#include <cstdint>
#include <string>
#include <vector>

namespace loopback {

// A chat line (type 7) as the client sends it.
struct t_ChatLineIn {
  uint64_t m_qwSender = 0;
  uint32_t m_dwSerial = 0;
  uint8_t m_byChannel = 0;
  uint32_t m_dwA = 0;
  uint32_t m_dwB = 0;
  std::u16string m_Sender;
  std::u16string m_Target;
  std::u16string m_Text;
  std::vector<uint8_t> m_Bytes;  // the message as it arrived
};

class LoopbackChatServer : public qvk::CNNet2App {
 public:
  static constexpr uint64_t kServerId = 0x0C4A7000000001ull;
  static constexpr uint32_t kDelivered = 11, kUnreachable = 12;
  static constexpr uint8_t kWhisperChannel = 0;

  LoopbackChatServer() = default;
  ~LoopbackChatServer();
  LoopbackChatServer(const LoopbackChatServer&) = delete;
  LoopbackChatServer& operator=(const LoopbackChatServer&) = delete;

  // Listens on the UDP port (0: one the system picks); false when it cannot.
  bool Start(int nPort);
  int Port() const { return m_nPort; }
  void Pump();

  // The other character: whispers to its name reach it.
  uint64_t m_qwWalkerId = 0;
  std::u16string m_WalkerName;
  bool m_bSilent = false;
  // Every line that arrived, decoded.
  std::vector<t_ChatLineIn> m_Lines;

  // A type-7 message decoded; false for one that is cut short or not type 7.
  static bool Decode(const uint8_t* p, size_t uSize, t_ChatLineIn& out);
  // The result of a line (type 9).
  static std::vector<uint8_t> Result(uint32_t dwSerial, uint32_t dwCode);
  // A line to the client (type 8).
  static std::vector<uint8_t> LineOut(uint8_t byChannel, uint64_t qwSender, const std::u16string& sender,
                                      const std::u16string& target, const std::u16string& text);
  // One line printed for the servers' log.
  static std::string Describe(const t_ChatLineIn& line);

  int OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize) override;

 private:
  void Answer(uint64_t qwPeer, const t_ChatLineIn& line);

  qvk::CNNet2UdpMsg m_Udp;
  int m_nPort = 0;
};

}  // namespace loopback
