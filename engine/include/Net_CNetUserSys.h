// One peer of a network system: its addresses, user id and number, flags,
// kind, connection, receive carry-over and send pool, followed in the same
// allocation by the extension block that belongs to the net module.
#pragma once

#include <win32.h>
#include <winsock2.h>

#include <memory>

#include "Net_CNetSysData.h"

namespace qvk {

class CNNetMember;
class CNNetUsers;
class CNNetUserSys;
class CNSendPool;

// The bytes of an incomplete block kept from one read to the next.
struct t_NNetRcvStatus {
  int m_iSize = 0;       // bytes kept
  int m_iSizeMax = 0;    // room
  SHORT m_shTryCnt = 0;  // growths without a whole block
  std::unique_ptr<BYTE[]> m_pData;

  int GetSize() const { return m_iSize; }
};

// The start of each module's user record.
struct t_NNetUserBase {
  CNNetUserSys* m_pUserSys;  // back to the record; null once deleted
  CNNetUsers* m_pUsers;      // the table; null once deleted
  int m_iUserNoTmp;          // the last known user number
  DWORD m_dwUser;            // the table never touches it
  DWORD m_adwWork[2];        // cleared when the record is added

  CNNetUserSys* GetUserSys() const { return m_pUserSys; }
  bool IsInitialized() const { return m_pUsers != nullptr; }
  // The record's current number, or -1 when it is no longer in the table.
  SHORT GetUserNo();
  // True while the record is in a table and its kind is not NON.
  bool IsNetOk() const;
  DWORD GetNetUID() const;
};

// A link's peer: the record its connect and disconnect callbacks receive,
// whose user word holds what the game attaches to the peer.
using CNNetPeer = t_NNetUserBase;

class CNNetUserSys {
 public:
  // Makes a record with room for iExtSize bytes of extension behind it.
  static CNNetUserSys* Create(int iExtSize);
  // Frees a record made by Create.
  static void Destroy(CNNetUserSys* p);

  // Stamps the send buffer with the start code and id 1028 (several
  // receivers) or 1029; returns the buffer.
  BYTE* InitSendData(bool bSeveral);
  bool CreateSendPool(int iSize);
  void DeleteSendPool();
  // Returns every field to its initial value (the send pool is deleted).
  void Reset();

  CNNetMember* GetNetMember() const { return m_pMem; }
  SOCKET GetSockSvSide() const { return m_SockSvSide; }
  t_NNetUserBase* GetExt() const { return m_pExt; }
  DWORD GetNetUID() const { return m_tyNetUID; }
  bool IsNetOk() const { return m_tySysType != NETUSERSYS_TYPE_NON; }

  sockaddr_in m_TcpAddr{};
  sockaddr_in m_UdpAddr{};
  DWORD m_tyNetUID = 0;
  SHORT m_tyNetUserNo = -1;
  BYTE m_bySendOkFlg = 0;
  BYTE m_tyNatFlg = CNETSYS_NATFLG_NON;
  BYTE m_tySysType = NETUSERSYS_TYPE_NON;
  BYTE* m_pSendData = nullptr;  // own send buffer (user block size + 80), or null
  t_NNetRcvStatus* m_pRcvStatus = nullptr;
  t_NNetUserBase* m_pExt = nullptr;
  CNNetMember* m_pMem = nullptr;
  SOCKET m_SockSvSide = INVALID_SOCKET;
  CNSendPool* m_pcSendPool = nullptr;

 private:
  CNNetUserSys() = default;
  ~CNNetUserSys() = default;
};

}  // namespace qvk
