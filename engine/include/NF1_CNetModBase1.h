// A net module: one network system and one messenger bound into the link to
// one server. Outgoing messages are numbered, compressed when that pays and
// scrambled into the payload of a data block; incoming payloads are
// descrambled, expanded and checked before the game sees them. Main thread
// only.
#pragma once

#include <win32.h>

#include <vector>

#include "NF0_CNetFrmBase.h"
#include "Net_CNetMessanger.h"
#include "Net_CNetSys.h"
#include "Net_NetMessangerData.h"

namespace qvk {

class CCRCTable;
class CNNetCtlCL1;

// Creation parameters of a module.
struct t_NNetModParam {
  int m_iSendBufSize;     // user block size; the compression buffer is twice this
  int m_iReceiveBufSize;  // receive size; the descramble buffer
  int m_iNetUserNumMax;
  int m_iReserved1;
  int m_iReserved2;
  int m_byNetSysOption;  // low byte: the network system's check option
  int m_iSockFlags;      // nonzero: socket option bits 3
  int m_bScramble;
  int m_iSendPoolBufSize;
  NNETMSG_FAILURE_FUNC m_pfnMsgFailure;
  void* m_pMsgFailureParam;
};

// Module errors, taken by the controller once a frame.
enum : int {
  NETMOD_ERR_NON = 0,
  NETMOD_ERR_SENDMSG = 1,
  NETMOD_ERR_RETRYOVER = 2,
  NETMOD_ERR_NETCLOSE = 3,
  NETMOD_ERR_NOTCONNECT = 4,
};

// ReceiveDataFuncCall_Sub results.
enum : int { NETMOD_RECV_OK = 1, NETMOD_RECV_GAME_NG = 2, NETMOD_RECV_REFUSED = 3 };

typedef void (*NNETMOD_USER_FUNC)(t_NNetUserBase* pUser);
typedef void (*NNETMOD_CLOSE_FUNC)();
typedef bool (*NNETMOD_RECEIVE_FUNC)(t_NNetUserBase* pUser, const void* pMsg, int iSize, int iReceivedSize);
typedef bool (*NNETMOD_SENDCHECK_FUNC)(t_NNetUserBase* pMyUser, const void* pMsg);
typedef int (*NNETMOD_DISCONNECT_FUNC)(t_NNetUserBase* pUser);
typedef int (*NNETMOD_NOTIFY_FUNC)(UINT_PTR a, UINT_PTR b, UINT_PTR c, UINT_PTR d);

// Writes the nine header bytes of a frame message (flags 0).
void NPutFrameHead(BYTE* pMsg, WORD ushType, WORD ushSize, DWORD tyMsgNo = 0xFFFFFFFFu);

class CNNetModBase1 {
 public:
  CNNetModBase1();
  // The owner calls Shutdown first.
  virtual ~CNNetModBase1();
  CNNetModBase1(const CNNetModBase1&) = delete;
  CNNetModBase1& operator=(const CNNetModBase1&) = delete;

  // Initialises the module's part of a new user record, then the game's call.
  virtual void OnAddUser(t_NNetUserBase* pUser);
  // The game's call, the record check, then the user's messages go.
  virtual void OnDeleteUser(t_NNetUserBase* pUser);
  // The server connection is gone: the game's call, module error 3.
  virtual void OnNetClose(t_NNetUserBase* pUser);
  virtual int OnDisconnectUser(t_NNetUserBase* pUser);
  virtual int OnNotify(UINT_PTR a, UINT_PTR b, UINT_PTR c, UINT_PTR d);
  // One received payload.
  virtual void ReceiveDataFuncCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize);
  // Numbers, compresses and scrambles one message into a block's payload:
  // bytes written, 0 for nothing to send.
  virtual int SendDataFuncCall(SHORT tyUserNo, BYTE* pDst, int iDstSize, void* pMsg);
  // The per-frame pump.
  virtual void Update();
  // Makes the network system and the messenger; false after cleaning up.
  virtual bool Create(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl, int iMsgSize);
  // Back to the constructed state; the module can be created again.
  virtual void Shutdown();
  // Ends the connection and forgets every pending message.
  virtual void Disconnect();

  // Descrambles, expands and checks a payload and hands it to the game.
  int ReceiveDataFuncCall_Sub(t_NNetUserBase* pUser, const BYTE*& pData, int& iSize);

  t_NNetMessageInfo* FindMessage(DWORD dwType, int index) const;
  void RemoveMessage(DWORD dwType);
  t_NNetMessageInfo* SetAnswer(DWORD tyMsgNo, const void* pData, DWORD dwSize);
  // SetAnswer when the messenger exists; 0 otherwise.
  int SetAnswerMsg(DWORD tyMsgNo, const void* pData, DWORD dwSize);
  // The game's way to its messenger: the answer kept for the waiting request
  // with that number (non-zero when one waited), and the waiting requests
  // with that number dropped. Both do nothing without module or messenger.
  static int SetAnswer(CNNetModBase1* pMod, DWORD tyMsgNo, const void* pData, DWORD dwSize);
  static void DropAnswer(CNNetModBase1* pMod, DWORD tyMsgNo);
  void SendDataAll(t_NNetUserBase* const* ppUsers, int iNum, BYTE tySendFlg, const void* pMsg);
  bool IsNetConnect() const;
  t_NNetUserBase* GetUserBase(int iNo) const;

  CNNetSys* GetNetSys() const { return m_pNetSys; }
  CNNetMessanger* GetNetMsg() const { return m_pNetMsg; }
  CNNetCtlCL1* GetNetCtl() const { return m_pNetCtl; }
  int GetReceiveTmpBufSize() const { return m_iReceiveBufSize; }
  int GetLastReceiveSize() const { return m_iLastReceiveSize; }
  // Takes the module error, clearing it.
  int TakeNetError();
  // Posts the code of a type-48 notice and writes its type-49
  // acknowledgement (the notice's number) to ack; false for a notice too
  // short to hold a code. Each link sends the acknowledgement its own way.
  bool TakeErrorNotice(const BYTE* pData, int iSize, BYTE (&ack)[NNETMSG_MIN_SIZE]);

  // The game's send wrappers; each tolerates a null module. A messenger
  // send that fails (or a missing messenger) sets the module error 1.
  static void SendData(CNNetModBase1* pMod, SHORT tyToNetUserNo, BYTE tySendFlg, const void* pMsg);
  static int SendMsg(CNNetModBase1* pMod, SHORT tyToNetUserNo, WORD ushSendFlg, const void* pMsg,
                     t_NNetMessangerHandle* pHandle);
  static int SendMsgToServer(CNNetModBase1* pMod, const void* pMsg, t_NNetMessangerHandle* pHandle);
  static int SendMsgType4(CNNetModBase1* pMod, SHORT tyToNetUserNo, const void* pMsg,
                          t_NNetMessangerHandle* pHandle);
  static void SetNetModError(CNNetModBase1* pMod, int eCode);

  // The next engine-assigned message number (never 0 or 0xFFFFFFFF).
  static DWORD NextMsgNo();
  // Restarts the shared counter at a value (tests of the wrap).
  static void SetMsgNoCounter(DWORD dwNext);

  // The game's callbacks and type limits, set after Create.
  NNETMOD_USER_FUNC m_pfnAddUser = nullptr;
  NNETMOD_USER_FUNC m_pfnDeleteUser = nullptr;
  NNETMOD_CLOSE_FUNC m_pfnNetClose = nullptr;
  NNETMOD_RECEIVE_FUNC m_pfnReceive = nullptr;
  NNETMOD_SENDCHECK_FUNC m_pfnSendCheck = nullptr;
  NNETMOD_DISCONNECT_FUNC m_pfnDisconnectUser = nullptr;
  NNETMOD_NOTIFY_FUNC m_pfnNotify = nullptr;
  int m_iReceiveTypeMax = 0;
  int m_iSendTypeMax = 0;
  NNETCOMPRESS_FUNC m_pfnCompress = NCompressPacket;
  void* m_pCompressContext = nullptr;
  NNETDECOMPRESS_FUNC m_pfnDecompress = NDecompressPacket;
  void* m_pDecompressContext = nullptr;

 protected:
  // Resend limit and socket spacing shared by both concrete modules.
  bool CreateLink(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl);
  // The size of the module's user record (the peer extension).
  virtual int UserRecordSize() const = 0;
  // Sends a 9- or 10-byte frame message directly to one user.
  void AnswerUser(t_NNetUserBase* pUser, const BYTE* pMsg);
  void SetSockFlags(DWORD dwFlags);

  CNNetSys* m_pNetSys = nullptr;
  CNNetMessanger* m_pNetMsg = nullptr;
  int m_eNetError = NETMOD_ERR_NON;
  CNNetCtlCL1* m_pNetCtl = nullptr;
  CCRCTable* m_pCRCTable = nullptr;

 private:
  void CreateParts(const t_NNetModParam& param, int iMsgSize);
  void Register();
  void ClearCallbacks();

  std::vector<BYTE> m_ReceiveTmpBuf;
  int m_iReceiveBufSize = 0;
  int m_iLastReceiveSize = 0;
  std::vector<BYTE> m_vecSendComp;
  std::vector<BYTE> m_vecReceiveComp;

  static DWORD ms_tyMsgNo;
};

}  // namespace qvk
