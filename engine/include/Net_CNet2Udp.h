// The UDP socket of the Net2 transport: peers addressed by 64-bit id through
// a table of IPv4 addresses, one LZ2-compressed message per datagram.
//
// Datagram: u32 magic 0xE01B74F2, u64 sender id, u64 destination id, u16
// message length, u16 compressed length, then the compressed message.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <cstdint>
#include <ctime>
#include <map>

#include "Net_CNet2App.h"
#include "Sys_CNLzComp2.h"

namespace qvk {

// Where a peer is, and when it was last heard from (seconds of time()).
struct t_Net2UserAddr {
  sockaddr_in m_Addr{};
  time_t m_tLast = 0;
};

// A datagram as ReceiveDatagram hands it over: its head and the decoded
// message.
struct t_Net2Datagram {
  static constexpr uint32_t kHeadSize = 24;
  static constexpr uint32_t kMax = 1024;
  BYTE m_abyHead[kHeadSize];
  BYTE m_abyMsg[kMax - kHeadSize];
};
static_assert(sizeof(t_Net2Datagram) == t_Net2Datagram::kMax);

class CNNet2Udp {
 public:
  // State codes.
  enum : uint32_t {
    STATE_OK = 0,
    STATE_SOCKET = 1,    // the socket or one of its options failed
    STATE_BIND = 2,      // the bind failed
    STATE_START = 3,     // Start failed
    STATE_GIVEN_UP = 4,  // a tracked message was given up
  };

  CNNet2Udp() = default;
  virtual ~CNNet2Udp();
  CNNet2Udp(const CNNet2Udp&) = delete;
  CNNet2Udp& operator=(const CNNet2Udp&) = delete;

  // Stores 0x300 and 0 in the two words; true.
  virtual bool GetInfo(DWORD* pInfo);

  // Takes the own id once; a second call only asserts. True.
  bool Init(uint64_t qwOwnId);
  // Opens a non-blocking socket bound to the port (0: any). Throws the int -1
  // after setting STATE_SOCKET or STATE_BIND.
  bool Open(int iPort);
  // Closes the socket and empties the user table.
  void Close();
  bool AddUser(uint64_t qwId, const t_Net2UserAddr& addr);
  bool RemoveUser(uint64_t qwId);
  // 0 sent; 5 no socket; 1 unknown destination; 2 too long for a datagram;
  // 3 compression failed; 4 socket error.
  int SendDatagram(uint64_t qwDestId, const void* pMsg, uint32_t uiSize);
  // One datagram, decoded into pRecord (uiCapacity bytes, head first).
  // 0 taken; -1 nothing waiting; 7 no socket; 1 socket error; 2 bad magic or
  // a runt; 3 the message does not decode; 4 its length differs from the head.
  // The mapped id is the claimed id only when that id is registered at the
  // datagram's source address, else NET2_UNKNOWN_ID.
  int ReceiveDatagram(uint64_t* pMappedId, uint32_t* pSize, t_Net2Datagram* pRecord, uint32_t uiCapacity,
                      uint64_t* pClaimedId, sockaddr_in* pFrom);

  void SetOwnId(uint64_t qwOwnId) { m_qwOwnId = qwOwnId; }
  uint64_t GetOwnId() const { return m_qwOwnId; }
  uint32_t GetState() const { return m_dwState; }
  bool IsInitialized() const { return m_bInitialized; }
  bool IsOpen() const { return m_hSock != INVALID_SOCKET; }
  bool HasUser(uint64_t qwId) const { return m_mapUser.count(qwId) != 0; }

 protected:
  static bool SameAddr(const sockaddr_in& a, const sockaddr_in& b);

  bool m_bInitialized = false;
  SOCKET m_hSock = INVALID_SOCKET;
  uint64_t m_qwOwnId = 0;
  std::map<uint64_t, t_Net2UserAddr> m_mapUser;
  CNLzComp2 m_Lz;
  uint32_t m_dwState = STATE_OK;

 private:
  void FailOpen(uint32_t dwState, const char* pszWhat);
};

}  // namespace qvk
