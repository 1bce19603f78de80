// One endpoint of the engine's block transport: the sockets of one
// connection set, the table of its peers, the framing into data blocks, and
// the per-frame pump. Runs as a client of one server, as a server, or
// standalone (no network: data for everybody goes straight to the own
// receive function). Main thread only.
#pragma once

#include <win32.h>

#include <functional>
#include <list>
#include <unordered_map>
#include <vector>

#include "Net_CBaseNetwork.h"
#include "Net_CNetSysData.h"
#include "Net_CNetUsers.h"
#include "Sys_CTimeCnt.h"

namespace qvk {

// Connect errors, as GetConnectStatus reports them.
enum : int {
  NET_RESULT_NON = 0,
  NET_RESULT_DONE = 1,
  NET_RESULT_RUNNING = 2,
  NET_RESULT_ERR_SOCKET = -1,   // a socket call failed
  NET_RESULT_ERR_INUSE = -2,    // bind: address in use
  NET_RESULT_ERR_ADDRESS = -3,  // no address, or bind: address not available
  NET_RESULT_TIMEOUT = -4,      // no peer list within 60000 ms
  NET_RESULT_USEPORT_TCP = -5,  // the TCP port is a registered service
  NET_RESULT_USEPORT_UDP = -6,
  NET_RESULT_USEPORT_ICMP = -7,
  NET_RESULT_ERR_HOST = -8,  // the host is no dotted IPv4 address
};

// Connect options.
enum : DWORD {
  NETSYS_OPT_ICMP = 1u << 0,
  NETSYS_OPT_UDP = 1u << 1,
  NETSYS_OPT_UDP_FIXED = 1u << 2,  // trust announced UDP addresses of peers behind no NAT
};

// Sender's record, user data, its length, context.
typedef void (*NNETSYS_RECEIVE_FUNC)(t_NNetUserBase* pSender, const BYTE* pData, int iSize, void* pContext);
// Own user number, destination, capacity, message, context: bytes written.
typedef int (*NNETSYS_SEND_FUNC)(SHORT tyMyNetUserNo, BYTE* pDst, int iCapacity, const void* pMsg,
                                 void* pContext);
// The server's record, context.
typedef void (*NNETSYS_CLOSE_FUNC)(t_NNetUserBase* pServer, void* pContext);
typedef int (*NNETSYS_NOTIFY_FUNC)(UINT_PTR a, UINT_PTR b, UINT_PTR c, UINT_PTR d, void* pContext);
typedef void (*NNETSYS_LOG_FUNC)(const char* pszText);
// Peer user number, round-trip time in ms.
typedef void (*NNETSYS_PING_FUNC)(SHORT tyNetUserNo, DWORD dwTime);

class CNNetSys : public CNNetUsers {
 public:
  CNNetSys();
  ~CNNetSys() override;

  // Sets the system up; 1, or 0 with everything it made released.
  int Create(BYTE byCheckOpt, bool bEndian, int iEndianTmpBufSize, int iSendTmpBufSize, int iNetBufSize2,
             int iNetUserExtensionBufSize, int iUserNumMax, int iSendPoolBufSize);
  // Disconnect, then frees the sockets and buffers.
  void Shutdown() override;

  void SetReceiveFuncCall(NNETSYS_RECEIVE_FUNC pFunc, void* pContext);
  void SetSendFuncCall(NNETSYS_SEND_FUNC pFunc, void* pContext);
  void SetNetCloseFuncCall(NNETSYS_CLOSE_FUNC pFunc, void* pContext);
  void SetNotifyFuncCall(NNETSYS_NOTIFY_FUNC pFunc, void* pContext);
  void SetLogFuncCall(NNETSYS_LOG_FUNC pFunc);
  void SetPingFuncCall(NNETSYS_PING_FUNC pFunc);
  // Forwards to the base network (before Connect).
  void SetPort(int iPortType, int iPort);
  int GetPort(int iPortType) const;

  // Starts a client, a server or standalone; 1 started, 0 failed.
  int Connect(int eType, const char* pszHost, DWORD dwOption);
  // Polls a Connect: 1 done, 2 running, 0 nothing running, < 0 an error.
  int GetConnectStatus(int* peType = nullptr);
  // The per-frame pump: send pools, wait list, receive, NAT follow-up.
  void Update();
  // Closes everything and empties the peer table.
  void Disconnect();

  // One user block to the server (-17) or everybody (-16).
  void SendData(SHORT tySendNetUserNo, BYTE tySendFlg, const void* pMsg);
  // One user block to up to 8 listed peers.
  void SendDataAll(t_NNetUserBase* const* ppUsers, int iNum, BYTE tySendFlg, const void* pMsg);
  // Stores the own send-ok flag and tells the others; 1 done, 0 refused.
  int SetSendOkFlg(BYTE byFlg, SHORT tySendNetUserNo);
  // Sends the prepared echo request to a peer (-16: all but the own).
  void SendIcmpEcho(SHORT tyToUserNo);

  // One receive pass with the options in force, then deletion of
  // disconnected peers.
  int Receive();

  // Server: accepts up to iMax new members; how many were kept.
  int AcceptUsers(int iMax);
  t_NNetUserBase* AcceptUser();
  // Server: closes the member with that UID; 1 found, 0 not.
  int CloseUser(DWORD uid);

  int GetNetType() const { return m_eNetSysType; }
  bool IsNetConnect() const { return (m_eNetSysType & NET_BASE_CONNECT) != 0; }
  bool IsNetConnectting() const { return m_eNetSysType == NET_CONNECTING; }
  bool IsServer() const { return (m_eNetSysType & NET_BASE_SEREVER) != 0; }
  int GetUserBufSize() const;
  int GetSendPoolBufSize() const;
  t_NNetUserBase* GetNetUser(int iNo) const;
  void GetMyAdapterAddr(BYTE* pOut) const;
  void GetSvAdapterAddr(BYTE* pOut) const;
  DWORD GetMyNetUID() const { return m_tyMyNetUID; }
  DWORD GetOption() const { return m_dwOption; }
  CNBaseNetwork* GetBaseNetwork() const { return m_pNet; }
  DWORD NewNetUID();

  // The process-wide NAT state.
  static BYTE GetNatFlg() { return ms_tyNatFlg; }

  // Formats a line (at most 1023 characters) for the log function.
  void LogPrintf(const char* pszFormat, ...);

 private:
  struct t_BindStatus {
    int eType = NET_NOTCONNECTED;
    char szHost[64] = {};
    DWORD dwOption = 0;
    CNTimeCnt Start;
    int iResult = 0;
    t_NNetRcvStatus* m_pRcvStatus = nullptr;
  };
  // A block waiting for a peer's send-ok flag.
  struct t_WaitNode {
    DWORD uid;
    SHORT tyNetUserNo;
    BYTE byTryCnt;
    BYTE bySwap;
    BYTE bySendFlg;
    CNTimeCnt Time;
    std::vector<BYTE> Block;
  };
  // A send made during a delivery, sent after it.
  struct t_NestSendNode {
    std::vector<DWORD> ToUIDs;
    SHORT tySendNetUserNo;
    BYTE bySendFlg;
    std::vector<BYTE> Data;
  };
  template <typename Fn>
  struct t_Call {
    Fn pFunc = nullptr;
    void* pContext = nullptr;
  };

  // Set-up and connection (Net_CNetSys.cpp).
  void ReleaseCreated();
  int ConnectBaseNetwork(int eType, const char* pszHost, DWORD dwOption);
  int CompleteClientConnect();
  int CompleteLocalConnect(int eType);
  t_NNetUserBase* AddOwnUser(int eType, CNNetMember* pMem, const sockaddr_in& addr);
  void ClearConnection(CNNetUserSys* pUserSys);
  void DisconnectPeer(CNNetUserSys* pUserSys);
  void DeleteDisconnected();
  void ServerLost();
  bool IsServerOk() const;
  CNNetUserSys* FindPeer(SHORT tyNetUserNo, DWORD uid) const;
  void PrepareTemplates();

  // Send path (Net_CNetSysSend.cpp).
  void BuildUserBlock(SHORT tySendNetUserNo, const DWORD* pToUIDs, int iNum, BYTE tySendFlg, const void* pMsg,
                      const BYTE* pData, int iDataSize);
  bool QueueNestedSend(SHORT tySendNetUserNo, const DWORD* pToUIDs, int iNum, BYTE tySendFlg,
                       const void* pMsg);
  void DispatchUserBlock(t_NNetDataUserMe* pMe, int ownIndex, int iReceivers);
  void RunNestedSends();
  void SendBlock(BYTE* pBlock, int iSize);
  void SendBlockToServer(BYTE* pBlock, int iSize);
  void SendUserBlockToServer(BYTE* pBlock, int iSize);
  bool RefreshReceivers(BYTE* pBlock);
  bool SendToPeer(CNNetUserSys* pUserSys, BYTE* pBlock, int iSize, bool bSwap, BYTE tySendFlg);
  void LogPoolLoss(int iSize);
  int SendOnConnection(CNNetUserSys* pUserSys, const BYTE* pData, int iSize, t_NSendRest* pRest);
  bool FlushPool(CNNetUserSys* pUserSys);
  void Flush();
  void UnlinkPool(CNNetUserSys* pUserSys);
  void AddWaitNode(CNNetUserSys* pUserSys, const BYTE* pBlock, int iSize, BYTE tySendFlg, bool bSwap);
  void DropWaitNodes(DWORD uid);
  bool SendWaitNode(std::list<t_WaitNode>::iterator it, CNNetUserSys* pUserSys);
  void ServeWaitList();
  void ServeWaitListServer();
  void SendFlagTo(DWORD toUid);
  void StoreCheckWord(BYTE* pBlock, BYTE tySendFlg);
  void SendEcho(BYTE* pBlock);

  // Receive path (Net_CNetSysRecv.cpp).
  int ReceiveAll(DWORD dwOption);
  int ReceiveTcp();
  int ReceiveUdp();
  void ReceiveEcho(DWORD dwOption);
  int WalkStream(t_NNetRcvStatus** ppCarry, const std::function<int(BYTE*, int)>& read,
                 const std::function<int(t_NNetDataHead*)>& onBlock);
  t_NNetDataHead ReadHead(const BYTE* p) const;
  bool IsTakenHead(const t_NNetDataHead& head) const;
  int CheckBlock(const t_NNetDataHead* pHead, bool bDatagram) const;
  int ProcessBlock(t_NNetDataHead* pHead, int eNetType);
  int ProcessAddUserList(const t_NNetDataAddUserList* pList);
  void Deliver(t_NNetUserBase* pSender, const t_NNetDataUserCont* pCont);
  void DeliverFromAuthor(const t_NNetDataHead* pHead);
  bool VerifyCheckWord(const t_NNetDataHead* pHead) const;
  void ConvertBody(BYTE* pBlock) const;
  int ProcessReceived(t_NNetDataHead* pHead, bool bDatagram);

  // NAT probe (Net_CNetSysNat.cpp).
  static void StartNatCheck(ULONG ulIPAdd, WORD ushPort, bool bEndian);
  static bool PollNatCheck();
  static void ReleaseNatCheck();
  void NatFollowUp();
  void SendNatFlg();
  void AnnounceNatOnConnect();

  // Server role (Net_CNetSysServer.cpp).
  int ReceiveMembers();
  int ProcessServerBlock(t_NNetDataHead* pHead);
  void ProcessServerUserBlock(t_NNetDataHead* pHead);
  void SendBlockAsServer(BYTE* pBlock, int iSize);
  void PassOnUserBlock(BYTE* pBlock, int iSize);
  void SendToMembersExcept(BYTE* pBlock, int iSize, DWORD exceptUid, DWORD exceptUid2);
  void CloseConnection(SOCKET sock, CNNetMember* pMem);
  void BuildUserList(std::vector<BYTE>& list, CNNetUserSys* pNewUser, CNNetMember* pMem);

  CNBaseNetwork* m_pNet = nullptr;
  DWORD m_tyMyNetUID = 0;
  DWORD m_dwAlloc = 0;
  BYTE m_byCheckOpt = 0;
  int m_iNetBufSize2 = 0;
  std::vector<BYTE> m_EndianTmpBuf;  // the swap area; empty without swapping
  int m_iUserBufSize = 0;
  int m_iSendPoolBufSize = 0;
  int m_eNetSysType = NET_NOTCONNECTED;
  BYTE m_abySvAdapterAddr[6] = {};
  BYTE m_abyMyAdapterAddr[6] = {};
  DWORD m_dwOption = 0;
  std::list<CNNetUserSys*> m_SendPoolLinkRoot;
  std::vector<BYTE> m_ReceiveTmpBuf;
  NNETSYS_PING_FUNC m_PingFuncCall = nullptr;
  t_Call<NNETSYS_RECEIVE_FUNC> m_ReceiveFuncCall;
  t_Call<NNETSYS_SEND_FUNC> m_SendFuncCall;
  t_Call<NNETSYS_CLOSE_FUNC> m_NetCloseFuncCall;
  t_Call<NNETSYS_NOTIFY_FUNC> m_NotifyFuncCall;
  NNETSYS_LOG_FUNC m_LogFuncCall = nullptr;
  DWORD m_bEndian = 0;
  t_BindStatus m_BindStatus;
  std::list<t_WaitNode> m_WaitRoot;
  t_NNetDataEcho m_IcmpEcho{};
  std::list<t_NestSendNode> m_NestSendRoot;
  int m_iReceiveNestCnt = 0;
  int m_iSendNestCnt = 0;
  DWORD m_uiNetUIDBase2 = 0;
  t_NNetDataSendOkFlg m_NetFlg{};
  t_NNetDataGetSendOkFlg m_NetFlgReq{};
  DWORD m_bUserRemove = 0;
  std::unordered_map<DWORD, CNTimeCnt> m_FlagAskTime;  // server: when each peer was last asked for its flag

  static DWORD ms_uiNetUIDBase;
  static std::vector<BYTE> ms_SendTmpBuf;
  static int ms_iSetupCount;
  static BYTE ms_tyNatFlg;
  static CNNetSys* ms_pNatChkNet;
  static ULONG ms_ulNatAddr;
  static WORD ms_ushNatPort;
};

}  // namespace qvk
