/*
 * Joins a network system and a messenger into one module that is created, updated repeatedly and
 * shut down. The network system reports its events through plain functions that get the module as
 * their last argument and pass the event on to it. An outgoing message is numbered, checked,
 * compressed and optionally scrambled on its way into the send buffer; an incoming payload is
 * descrambled and decompressed before its type is checked and the receive handler runs. The latest
 * error stays in m_eNetError until TakeNetError collects it. Shutdown also resets the callbacks
 * and type limits, so they must be set again before the module is reused.
 */
#include "NF1_CNetModBase1.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "NF1_CNetFrmCl.h"
#include "Net_LeBytes.h"
#include "Net_NetMessangerData.h"
#include "Net_Scramble.h"
#include "Sys_CCRCTable.h"
#include "Sys_CustomAssert.h"
#include "Sys_ExLogFile.h"

namespace qvk {

// Shared by all modules of the process, so two modules do not hand out the same number until the
// counter wraps.
DWORD CNNetModBase1::ms_tyMsgNo = 1;

namespace {

CNNetModBase1* Module(void* p) {
  return static_cast<CNNetModBase1*>(p);
}

void AddUserCall(t_NNetUserBase* pUser, void* p) {
  Module(p)->OnAddUser(pUser);
}
void DeleteUserCall(t_NNetUserBase* pUser, void* p) {
  Module(p)->OnDeleteUser(pUser);
}
void DisconnectUserCall(t_NNetUserBase* pUser, void* p) {
  Module(p)->OnDisconnectUser(pUser);
}
void NetCloseCall(t_NNetUserBase* pUser, void* p) {
  Module(p)->OnNetClose(pUser);
}
int NotifyCall(UINT_PTR a, UINT_PTR b, UINT_PTR c, UINT_PTR d, void* p) {
  return Module(p)->OnNotify(a, b, c, d);
}
void ReceiveCall(t_NNetUserBase* pUser, const BYTE* pData, int iSize, void* p) {
  Module(p)->ReceiveDataFuncCall(pUser, pData, iSize);
}
// The module numbers the caller's message in place, so that the messenger's
// copy carries the number its answer will come back with.
int SendCall(SHORT tyUserNo, BYTE* pDst, int iCapacity, const void* pMsg, void* p) {
  return Module(p)->SendDataFuncCall(tyUserNo, pDst, iCapacity, const_cast<void*>(pMsg));
}
void LogLine(const char* pszText) {
  NLogPrintf(NGetGlobalLog(), "%s", pszText);
}

}  // namespace

// Writes the nine header bytes that the send and receive paths read back: flags at 0, type at 1,
// size at 3 and number at 5, little-endian. Type 49, for example, is stored as 31 00 in hex. The
// caller must provide the room.
void NPutFrameHead(BYTE* pMsg, WORD ushType, WORD ushSize, DWORD tyMsgNo) {
  pMsg[0] = 0;
  NPutLE16(pMsg + 1, ushType);
  NPutLE16(pMsg + 3, ushSize);
  NPutLE32(pMsg + 5, tyMsgNo);
}

CNNetModBase1::CNNetModBase1() = default;

CNNetModBase1::~CNNetModBase1() {
  NASSERT(m_pNetSys == nullptr);
}

// Returns the current number and steps the counter, going back to 1 before it reaches
// NNETMSG_NO_ASSIGN. That value must not be given out, because SendDataFuncCall reads it as "not
// numbered yet".
DWORD CNNetModBase1::NextMsgNo() {
  DWORD no = ms_tyMsgNo;
  ms_tyMsgNo = (ms_tyMsgNo + 1 >= NNETMSG_NO_ASSIGN) ? 1 : ms_tyMsgNo + 1;
  return no;
}

// Zero and the unassigned marker both become 1, in keeping with the range NextMsgNo counts
// through.
void CNNetModBase1::SetMsgNoCounter(DWORD dwNext) {
  ms_tyMsgNo = (dwNext == 0 || dwNext == NNETMSG_NO_ASSIGN) ? 1 : dwNext;
}

// A module that already has a network system is left untouched and false is returned. On any later
// failure Shutdown frees whatever CreateParts had made, and also clears callbacks set beforehand.
bool CNNetModBase1::Create(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl, int iMsgSize) {
  NASSERT(m_pNetSys == 0);
  if (m_pNetSys) return false;
  m_pNetCtl = pNetCtl;
  try {
    CreateParts(param, iMsgSize);
  } catch (...) {
    Shutdown();
    return false;
  }
  // Needs both objects, so it can only follow CreateParts.
  m_pNetMsg->SetNetSys(m_pNetSys);
  Register();
  m_pNetMsg->SetFailureFunc(param.m_pfnMsgFailure, param.m_pMsgFailureParam);
  // Any nonzero option turns on both low flag bits; zero clears all the flags.
  SetSockFlags(param.m_iSockFlags ? 3u : 0u);
  return true;
}

// Reports failure by throwing and leaves the cleanup to Create. Each object is stored in its
// member as soon as it exists, so that Shutdown can find it.
void CNNetModBase1::CreateParts(const t_NNetModParam& param, int iMsgSize) {
  m_pNetSys = new CNNetSys;
  m_pNetMsg = new CNNetMessanger;
  if (m_pNetSys->Create(static_cast<BYTE>(param.m_byNetSysOption), false, 0, param.m_iSendBufSize,
                        param.m_iReceiveBufSize, UserRecordSize(), param.m_iNetUserNumMax,
                        param.m_iSendPoolBufSize) != 1)
    throw -1;
  if (!m_pNetMsg->Create(iMsgSize)) throw -1;
  m_eNetError = NETMOD_ERR_NON;
  // The table doubles as the switch for scrambling: without it, both directions carry plain bytes.
  if (param.m_bScramble) {
    m_pCRCTable = new CCRCTable;
    if (!m_pCRCTable->Create(0)) throw -1;
  }
  m_iReceiveBufSize = param.m_iReceiveBufSize;
  m_ReceiveTmpBuf.assign(static_cast<size_t>(m_iReceiveBufSize), 0);
  // Twice the buffer size leaves room for output that is larger than its input: a send buffer of
  // 16384 bytes gets 32768 bytes of compression space.
  m_vecSendComp.assign(static_cast<size_t>(param.m_iSendBufSize) * 2, 0);
  m_vecReceiveComp.assign(static_cast<size_t>(param.m_iReceiveBufSize) * 2, 0);
  m_iLastReceiveSize = 0;
}

// The network system keeps this pointer for its callbacks, so the module must stay at its address
// while m_pNetSys exists.
void CNNetModBase1::Register() {
  m_pNetSys->SetAddUserFuncCall(AddUserCall, this);
  m_pNetSys->SetDeleteUserFuncCall(DeleteUserCall, this);
  m_pNetSys->SetNetCloseFuncCall(NetCloseCall, this);
  m_pNetSys->SetDisconnectUserFuncCall(DisconnectUserCall, this);
  m_pNetSys->SetNotifyFuncCall(NotifyCall, this);
  m_pNetSys->SetReceiveFuncCall(ReceiveCall, this);
  m_pNetSys->SetSendFuncCall(SendCall, this);
  m_pNetSys->SetLogFuncCall(LogLine);
}

void CNNetModBase1::SetSockFlags(DWORD dwFlags) {
  CNBaseNetwork* pNet = m_pNetSys ? m_pNetSys->GetBaseNetwork() : nullptr;
  if (!pNet) return;
  pNet->m_TcpSock.m_dwFlags = dwFlags;
  pNet->m_UdpSock.m_dwFlags = dwFlags;
}

// Creates the module with a message size of 32 and sets its own retry values for the messenger and
// both sockets. The qualified call picks this class's Create even if a derived class has another.
bool CNNetModBase1::CreateLink(const t_NNetModParam& param, CNNetCtlCL1* pNetCtl) {
  try {
    if (!CNNetModBase1::Create(param, pNetCtl, 32)) throw -1;
  } catch (int) {
    // When Create failed it has already shut down; this second call then finds only null pointers.
    Shutdown();
    return false;
  }
  m_pNetMsg->SetRetry(10, 12000);
  CNBaseNetwork* pNet = m_pNetSys->GetBaseNetwork();
  if (pNet) {
    for (CNBaseSockEx* pSock : {&pNet->m_TcpSock, &pNet->m_UdpSock}) {
      pSock->m_iSendRetry = 5;
      pSock->m_iSendSleep = 3;
    }
  }
  return true;
}

// A connection that is absent or still being set up is not disconnected, but the waiting messages
// are dropped in every state.
void CNNetModBase1::Disconnect() {
  if (m_pNetSys && m_pNetSys->GetNetType() != NET_NOTCONNECTED && m_pNetSys->GetNetType() != NET_CONNECTING)
    m_pNetSys->Disconnect();
  if (m_pNetMsg) m_pNetMsg->DeleteAll();
}

// Takes down a full or a half-built module, since each part is tested before use. The messenger
// goes after the network system because OnDeleteUser still uses it, and the callbacks are cleared
// only once both are gone.
void CNNetModBase1::Shutdown() {
  Disconnect();
  if (m_pNetSys) {
    NASSERT_MSG(m_pNetSys->GetNetType() == NET_NOTCONNECTED || m_pNetSys->GetNetType() == NET_CONNECTING,
                "Shutdownが呼ばれていない");
    m_pNetSys->Shutdown();
    delete m_pNetSys;
    m_pNetSys = nullptr;
  }
  if (m_pNetMsg) {
    m_pNetMsg->Shutdown();
    delete m_pNetMsg;
    m_pNetMsg = nullptr;
  }
  delete m_pCRCTable;
  m_pCRCTable = nullptr;
  // Swapping with an empty vector releases the memory, which clear() would not promise.
  std::vector<BYTE>().swap(m_ReceiveTmpBuf);
  m_iReceiveBufSize = 0;
  m_pNetCtl = nullptr;
  ClearCallbacks();
  std::vector<BYTE>().swap(m_vecSendComp);
  std::vector<BYTE>().swap(m_vecReceiveComp);
}

void CNNetModBase1::ClearCallbacks() {
  m_pfnAddUser = m_pfnDeleteUser = nullptr;
  m_pfnNetClose = nullptr;
  m_pfnReceive = nullptr;
  m_pfnSendCheck = nullptr;
  m_pfnDisconnectUser = nullptr;
  m_pfnNotify = nullptr;
  // With both limits at zero every type is out of range, so nothing can be sent or received until
  // they are set.
  m_iReceiveTypeMax = m_iSendTypeMax = 0;
  m_pCompressContext = m_pDecompressContext = nullptr;
  m_iLastReceiveSize = 0;
  // The compression functions return to the defaults instead of null; a null pointer would make
  // the send and receive paths skip the step.
  m_pfnCompress = NCompressPacket;
  m_pfnDecompress = NDecompressPacket;
}

// Does nothing while unconnected. The messenger runs after the network system, and its error is
// fetched last so that it includes what this very update caused.
void CNNetModBase1::Update() {
  if (!m_pNetSys || !m_pNetSys->IsNetConnect()) return;
  if (m_pNetSys->IsServer()) m_pNetSys->AcceptUsers(4);
  m_pNetSys->Update();
  DWORD dwMaxWait = 0;
  m_pNetMsg->Update(&dwMaxWait);
  int err = m_pNetMsg->TakeLastError();
  // Other messenger results leave m_eNetError alone, so an earlier error waits for its reader.
  if (err == NETMSG_ERR_NOTCONNECT) m_eNetError = NETMOD_ERR_NOTCONNECT;
  if (err == NETMSG_ERR_RETRYOVER) m_eNetError = NETMOD_ERR_RETRYOVER;
}

// Reading clears the error, so a second call returns NETMOD_ERR_NON unless something failed in
// between.
int CNNetModBase1::TakeNetError() {
  int e = m_eNetError;
  m_eNetError = NETMOD_ERR_NON;
  return e;
}

void CNNetModBase1::OnAddUser(t_NNetUserBase* pUser) {
  pUser->GetUserNo();
  if (m_pfnAddUser) m_pfnAddUser(pUser);
}

// The hook runs first, while the user's messages still exist; afterwards they are deleted by the
// user's UID.
void CNNetModBase1::OnDeleteUser(t_NNetUserBase* pUser) {
  if (m_pfnDeleteUser) m_pfnDeleteUser(pUser);
  if (m_pNetMsg) m_pNetMsg->DeleteByUser(pUser->GetNetUID());
}

void CNNetModBase1::OnNetClose(t_NNetUserBase*) {
  if (m_pfnNetClose) m_pfnNetClose();
  // Set after the hook, so it replaces any error the hook itself stored.
  m_eNetError = NETMOD_ERR_NETCLOSE;
}

int CNNetModBase1::OnDisconnectUser(t_NNetUserBase* pUser) {
  return m_pfnDisconnectUser ? m_pfnDisconnectUser(pUser) : 0;
}

int CNNetModBase1::OnNotify(UINT_PTR a, UINT_PTR b, UINT_PTR c, UINT_PTR d) {
  return m_pfnNotify ? m_pfnNotify(a, b, c, d) : 0;
}

void CNNetModBase1::ReceiveDataFuncCall(t_NNetUserBase*, const BYTE*, int) {
  NASSERT(0);
}

// Builds the bytes to be sent from pMsg in pDst and returns their count, or 0 when nothing is to
// be sent. The message is changed in place if it has no number yet. Compression comes before
// scrambling, and the receiving side undoes the two in the opposite order.
int CNNetModBase1::SendDataFuncCall(SHORT tyUserNo, BYTE* pDst, int iDstSize, void* pMsg) {
  auto* pBytes = static_cast<BYTE*>(pMsg);
  int iSize = NGetLE16(pBytes + 3);
  int iType = NGetLE16(pBytes + 1);
  NASSERT(iSize >= 1 && iSize <= 59999);
  // An existing number is kept, so a repeated message or an answer stays matched to its original.
  if (NGetLE32(pBytes + 5) == NNETMSG_NO_ASSIGN) NPutLE32(pBytes + 5, NextMsgNo());
  if (m_pNetSys->GetNetType() == NET_CLIENT && m_pNetSys->GetUserNumMax() == 2) {
    // In a two-user client, sending to number 0 is handled as a closed connection: the hook runs
    // and NETMOD_ERR_NETCLOSE is set.
    if (tyUserNo == 0) {
      OnNetClose(m_pNetSys->GetMyUser());
      return 0;
    }
    NASSERT((tyUserNo == 0) || (tyUserNo == 1));
  }
  if (iType < 1 || iType >= m_iSendTypeMax) {
    NASSERT_FAIL("規定外のタイプを送信しようとしました(CNNetModBase<NETUSER>::SendDataFuncCall)");
    return 0;
  }
  // A refusal wipes the whole destination, so no part of an unfinished message remains there.
  auto refuse = [&] {
    std::memset(pDst, 0, static_cast<size_t>(iDstSize));
    return 0;
  };
  if (iSize > iDstSize || iSize < NNETMSG_MIN_SIZE) {
    NASSERT_FAIL(
        "送信バッファをオーバーするサイズのデータを送信しようとしました(CNNetModBase<NETUSER>::"
        "SendDataFuncCall)");
    return refuse();
  }
  // The check sees the numbered message before compression and scrambling, while its fields are
  // still readable.
  if (m_pfnSendCheck && !m_pfnSendCheck(m_pNetSys->GetMyUser(), pMsg)) return refuse();
  const BYTE* pSrc = pBytes;
  if (m_pfnCompress) {
    int iOut = 0;
    int r = m_pfnCompress((pBytes[0] & NNETMSG_FLG_COMPRESS) != 0, m_vecSendComp.data(),
                          static_cast<int>(m_vecSendComp.size()), &iOut, pBytes, iSize, m_pCompressContext);
    if (r < 0) {
      NASSERT_FAIL("圧縮エラー");
      return refuse();
    }
    // Only a result of 1 means that the compressed copy is to be used; any other nonnegative
    // result sends the original bytes.
    if (r == 1) {
      pSrc = m_vecSendComp.data();
      iSize = iOut;
    }
  }
  if (!m_pCRCTable) {
    // Tested again because iSize may now be the compressed length.
    if (iSize > iDstSize) return refuse();
    std::memcpy(pDst, pSrc, static_cast<size_t>(iSize));
    return iSize;
  }
  int n = NScramble(m_pCRCTable, pDst, iDstSize, pSrc, iSize, NSCRAMBLE_KEY, timeGetTime());
  return n > 0 ? n : refuse();
}

// Unpacks a payload, validates it and calls the receive handler. pData and iSize are redirected to
// the unpacked message, which lies in a buffer of the module and is overwritten by a later
// receive.
int CNNetModBase1::ReceiveDataFuncCall_Sub(t_NNetUserBase* pUser, const BYTE*& pData, int& iSize) {
  m_iLastReceiveSize = iSize;
  if (m_pCRCTable) {
    int n = NDescramble(m_pCRCTable, m_ReceiveTmpBuf.data(), m_iReceiveBufSize, pData, iSize, NSCRAMBLE_KEY);
    if (n < 1) {
      NASSERT_FAIL("デコードエラー(CNNetClToGs1::ReceiveDataFuncCallGs)");
      NLogPrintf(NGetGlobalLog(), "net module: undecodable payload of %d bytes\n", iSize);
      return NETMOD_RECV_REFUSED;
    }
    pData = m_ReceiveTmpBuf.data();
    iSize = n;
    // Holds the size before decompression. If 100 bytes descramble to 90 and expand to 300, the
    // handler gets 300 as the size and 90 as the last argument.
    m_iLastReceiveSize = n;
  }
  if (m_pfnDecompress) {
    int iOut = 0;
    int r = m_pfnDecompress(m_vecReceiveComp.data(), static_cast<int>(m_vecReceiveComp.size()), &iOut, pData,
                            iSize, m_pDecompressContext);
    if (r < 0) {
      NASSERT_FAIL("圧縮データ展開エラー(ReceiveDataFuncCall_Sub)");
      return NETMOD_RECV_REFUSED;
    }
    if (r == 1) {
      pData = m_vecReceiveComp.data();
      iSize = iOut;
    }
  }
  // Too short to hold a header: refused before any field is read.
  if (iSize < NNETMSG_MIN_SIZE) {
    NLogPrintf(NGetGlobalLog(), "net module: message of %d bytes refused\n", iSize);
    return NETMOD_RECV_REFUSED;
  }
  NASSERT(NGetLE16(pData + 3) < m_iReceiveBufSize);
  int iType = NGetLE16(pData + 1);
  if (iType < 1 || iType >= m_iReceiveTypeMax) {
    NASSERT_FAIL("規定外のタイプを受信しました(CNNetModBase<NETUSER>::ReceiveDataFuncCall_Sub)");
    return NETMOD_RECV_REFUSED;
  }
  NASSERT(NGetLE16(pData + 3) == iSize);
  // Without a handler a valid message counts as received.
  if (!m_pfnReceive) return NETMOD_RECV_OK;
  return m_pfnReceive(pUser, pData, iSize, m_iLastReceiveSize) ? NETMOD_RECV_OK : NETMOD_RECV_GAME_NG;
}

void CNNetModBase1::AnswerUser(t_NNetUserBase* pUser, const BYTE* pMsg) {
  t_NNetUserBase* users[1] = {pUser};
  m_pNetSys->SendDataAll(users, 1, SEND_FLG_DIRECT_LOOSE, pMsg);
}

// Needs 13 bytes: the nine of the header and four for the error code at offset 9. The
// acknowledgement repeats the notice's number so that the sender can match it; on false, ack is
// not written.
bool CNNetModBase1::TakeErrorNotice(const BYTE* pData, int iSize, BYTE (&ack)[NNETMSG_MIN_SIZE]) {
  if (iSize < 13) {
    NLogPrintf(NGetGlobalLog(), "net module: error notice of %d bytes refused\n", iSize);
    return false;
  }
  if (m_pNetCtl) m_pNetCtl->PostError(static_cast<int>(NGetLE32(pData + 9)));
  NPutFrameHead(ack, 49, NNETMSG_MIN_SIZE, NGetLE32(pData + 5));
  return true;
}

void CNNetModBase1::SendData(CNNetModBase1* pMod, SHORT tyToNetUserNo, BYTE tySendFlg, const void* pMsg) {
  if (pMod && pMod->m_pNetSys) pMod->m_pNetSys->SendData(tyToNetUserNo, tySendFlg, pMsg);
}

// Returns 1 once the messenger takes the message. A missing messenger or a failed Send gives 0 and
// leaves NETMOD_ERR_SENDMSG for TakeNetError; a null module just gives 0.
int CNNetModBase1::SendMsg(CNNetModBase1* pMod, SHORT tyToNetUserNo, WORD ushSendFlg, const void* pMsg,
                           t_NNetMessangerHandle* pHandle) {
  if (!pMod) return 0;
  if (pMod->m_pNetMsg && pMod->m_pNetMsg->Send(tyToNetUserNo, ushSendFlg, pMsg, pHandle)) return 1;
  pMod->m_eNetError = NETMOD_ERR_SENDMSG;
  return 0;
}

int CNNetModBase1::SendMsgToServer(CNNetModBase1* pMod, const void* pMsg, t_NNetMessangerHandle* pHandle) {
  return pMod ? SendMsg(pMod, NETUSER_TO_SERVER, SEND_FLG_DIRECT_LOOSE, pMsg, pHandle) : 0;
}

int CNNetModBase1::SendMsgType4(CNNetModBase1* pMod, SHORT tyToNetUserNo, const void* pMsg,
                                t_NNetMessangerHandle* pHandle) {
  return pMod ? SendMsg(pMod, tyToNetUserNo, SEND_FLG_DIRECT_LOOSE, pMsg, pHandle) : 0;
}

void CNNetModBase1::SetNetModError(CNNetModBase1* pMod, int eCode) {
  if (pMod) pMod->m_eNetError = eCode;
}

t_NNetMessageInfo* CNNetModBase1::FindMessage(DWORD dwType, int index) const {
  NASSERT(m_pNetMsg);
  return m_pNetMsg ? m_pNetMsg->FindByType(dwType, index) : nullptr;
}

void CNNetModBase1::RemoveMessage(DWORD dwType) {
  NASSERT(m_pNetMsg);
  if (m_pNetMsg) m_pNetMsg->DeleteByType(dwType);
}

t_NNetMessageInfo* CNNetModBase1::SetAnswer(DWORD tyMsgNo, const void* pData, DWORD dwSize) {
  NASSERT(m_pNetMsg);
  return m_pNetMsg ? m_pNetMsg->SetAnswer(tyMsgNo, pData, dwSize) : nullptr;
}

// Reduces the messenger's pointer result to 1 or 0, and without a messenger returns 0 without
// asserting.
int CNNetModBase1::SetAnswerMsg(DWORD tyMsgNo, const void* pData, DWORD dwSize) {
  return (m_pNetMsg && m_pNetMsg->SetAnswer(tyMsgNo, pData, dwSize)) ? 1 : 0;
}

int CNNetModBase1::SetAnswer(CNNetModBase1* pMod, DWORD tyMsgNo, const void* pData, DWORD dwSize) {
  return pMod ? pMod->SetAnswerMsg(tyMsgNo, pData, dwSize) : 0;
}

void CNNetModBase1::DropAnswer(CNNetModBase1* pMod, DWORD tyMsgNo) {
  if (pMod && pMod->m_pNetMsg) pMod->m_pNetMsg->DropByNumber(tyMsgNo);
}

void CNNetModBase1::SendDataAll(t_NNetUserBase* const* ppUsers, int iNum, BYTE tySendFlg, const void* pMsg) {
  if (m_pNetSys) m_pNetSys->SendDataAll(ppUsers, iNum, tySendFlg, pMsg);
}

bool CNNetModBase1::IsNetConnect() const {
  return m_pNetSys && m_pNetSys->IsNetConnect();
}

// iNo must be below the current user count, which the assertion checks.
t_NNetUserBase* CNNetModBase1::GetUserBase(int iNo) const {
  NASSERT(m_pNetSys && iNo < m_pNetSys->GetUserNum());
  return m_pNetSys ? m_pNetSys->GetNetUser(iNo) : nullptr;
}

}  // namespace qvk
