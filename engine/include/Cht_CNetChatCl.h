// The engine's client of the chat servers: the connection state machine
// with keep-alive (every 50 s) and reconnect (after 60 s) timers, the chat
// messages in both directions, the sent lines waiting for their result, and
// the queue of received records decoded on demand into the caller's buffers.
// Every pending line and queued record lives in one 65,536-byte pool.
#pragma once

#include <win32.h>

#include <cstdint>
#include <ctime>
#include <list>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "Cht_CNetChatLink.h"
#include "Net_CNet2App.h"
#include "Sys_CBuf.h"

namespace qvk {

// What Initialize takes.
struct t_NetChatInit {
  void (*m_pfnOwner)() = nullptr;  // the game's; kept, never called
  int m_iUdpLinks = 0;
};

class CNNetChatCL : public CNNet2App {
 public:
  enum : uint32_t { STATE_IDLE = 0, STATE_CONNECTING = 1, STATE_CONNECTED = 2, STATE_DISCONNECTED = 3 };
  enum : uint32_t { MODE_TCP = 1, MODE_UDP = 2 };
  // Message types.
  enum : BYTE {
    MSG_KEEPALIVE = 6,
    MSG_CHAT = 7,
    MSG_CHAT_IN = 8,
    MSG_RESULT = 9,
    MSG_USE_TCP = 12,
    MSG_CHANNEL = 16,
    MSG_CHANNEL_TEXT = 18,
    MSG_VALUE = 20,
  };

  CNNetChatCL() = default;
  ~CNNetChatCL();
  CNNetChatCL(const CNNetChatCL&) = delete;
  CNNetChatCL& operator=(const CNNetChatCL&) = delete;

  bool Initialize(const t_NetChatInit& init);
  void Terminate();
  // Links to the servers; dwMode 1 TCP, anything else UDP.
  bool Connect(const t_NetChatServer* pServers, int iCount, uint64_t qwOwnId, uint32_t dwMode);
  void Disconnect(bool bKeepState = false);
  void Update();
  bool IsEnable() const;
  bool IsConnected();
  bool SetOwnId(uint64_t qwOwnId);
  // Sends one chat line to one server and keeps it until its result comes.
  bool SendChat(BYTE byChatKind, const char16_t* pwszChat, const char16_t* pwszSendName,
                const char16_t* pwszTgtName, uint32_t dwA, uint32_t dwB);
  // Takes the oldest record: 0 none; 1 own line delivered; 2 a line from the
  // server; 3 and 4 own line answered otherwise; 5 channel news; -1 own line
  // lost or unknown; -2 to -5 a buffer too small (sender, target, text,
  // channel), the record dropped all the same. Capacities count units with
  // the final 0; any output may be null.
  int PopMessage(int* piChatKind, char16_t* pwszChat, int cchChat, char16_t* pwszSendName, int cchSendName,
                 char16_t* pwszTgtName, int cchTgtName, char16_t* pwszChName, int cchChName, uint32_t* pdwA,
                 uint32_t* pdwB, uint32_t* pdwC, uint32_t* pdwD, BYTE* pbyFlag, uint64_t* pqwSenderId);

  int OnReceive(uint64_t qwPeerId, const void* pData, uint32_t uiSize) override;
  int OnDeliveryReport(uint64_t qwPeerId, const void* pData, uint32_t uiSize) override;

  uint32_t GetState() const { return m_dwState; }
  uint32_t GetMode() const { return m_dwMode; }
  size_t GetPendingCount() const { return m_mapPending.size(); }
  size_t GetQueuedCount() const { return m_lstQueue.size(); }
  CNNetChatLink* GetLink() const { return m_pNetChatCl.get(); }

 private:
  struct Block {
    uint16_t m_wSize;
    BYTE* m_pData;
  };
  struct Record {
    uint32_t m_dwKind;
    Block m_Block;
  };
  // The head values of a chat line that the caller chose.
  struct LineHead {
    uint64_t m_qwOwnId;
    uint32_t m_dwSerial;
    BYTE m_byKind;
    uint32_t m_dwA;
    uint32_t m_dwB;
  };
  struct Outputs;

  bool CheckUsable();
  void SetDisconnected();
  void SendKeepAlive();
  // Writes a chat line into the scratch buffer; its size, or 0.
  uint32_t BuildLine(const LineHead& head, std::u16string_view sender, std::u16string_view target,
                     std::u16string_view text);
  bool CopyToPool(const BYTE* pData, uint32_t uiSize, Block& out);
  int QueueCopy(uint32_t dwKind, const BYTE* pData, uint32_t uiSize);
  int OnResult(const BYTE* pMsg, uint32_t uiSize);
  // Rebuilds a pending line with a shorter target name; false when the pool
  // is full.
  bool RetargetLine(Block& line, uint32_t uiTargetLen);
  void SwitchToTcp();
  int Decode(const Record& rec, const Outputs& out);
  void ClearTables();

  bool m_bInitialized = false;
  std::unique_ptr<CNNetChatLink> m_pNetChatCl;
  uint64_t m_qwOwnId = 0;
  std::map<uint32_t, Block> m_mapPending;
  std::list<Record> m_lstQueue;
  CNBuf m_Pool;
  uint32_t m_dwLastSerial = 0;
  std::vector<BYTE> m_vScratch;
  uint32_t m_dwState = STATE_IDLE;
  void (*m_pfnOwner)() = nullptr;
  time_t m_tKeepAlive = 0;
  time_t m_tLost = 0;
  uint32_t m_dwMode = MODE_UDP;
};

}  // namespace qvk
