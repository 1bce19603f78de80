// Sends game messages that wait for an answer and keeps a record of each
// until the answer arrives, the message fails or its holder releases it:
// late answers cause resends, too many resends fail the message, answers are
// paired by message number, and forgotten records are cleaned up after five
// minutes. Main thread only.
#pragma once

#include <win32.h>

#include <memory>
#include <vector>

#include "Sys_CTimeCnt.h"

namespace qvk {

class CNNetSys;
struct t_NNetUserBase;

enum : BYTE { NETMSG_STATE_WAIT = 1, NETMSG_STATE_ANSWERED = 2, NETMSG_STATE_FAILED = 3 };
enum : int { NETMSG_ERR_NON = 0, NETMSG_ERR_RETRYOVER = -1, NETMSG_ERR_NOTCONNECT = -2 };

// Receiver number, (unused) user, 0, send flags, the message, user value.
typedef void (*NNETMSG_FAILURE_FUNC)(SHORT tyToNetUserNo, t_NNetUserBase* pUser, int iZero, WORD ushSendFlg,
                                     const void* pMsg, void* pValue);

// One sent message.
struct t_NNetMessageInfo {
  t_NNetMessageInfo* m_pNext = nullptr;
  t_NNetMessageInfo* m_pPrev = nullptr;
  DWORD m_tyNetUserUID = 0;           // the addressed user's id at sending time
  t_NNetUserBase* m_pUser = nullptr;  // the addressed user as an object; Send leaves it null
  SHORT m_tyToNetUserNo = 0;          // the network system's user number it went to
  WORD m_ushSendFlg = 0;
  BYTE m_byState = 0;
  BYTE m_byHold = 0;  // 1 while a handle holds the record
  SHORT m_shRetryCnt = 0;
  WORD m_ushSize = 0;
  DWORD m_dwType = 0;
  CNTimeCnt m_tTimeOut;  // the last send or resend
  DWORD m_tyMsgNo = 0;
  std::vector<BYTE> m_Answer;
  std::vector<BYTE> m_Msg;

  BYTE GetState() const { return m_byState; }
  const BYTE* GetAnswer() const { return m_Answer.empty() ? nullptr : m_Answer.data(); }
  DWORD GetAnswerSize() const { return static_cast<DWORD>(m_Answer.size()); }
};

// A caller's hold on one record. Handles that hold a record are chained in a
// process-wide list, so that deleting a record clears them.
class t_NNetMessangerHandle {
 public:
  t_NNetMessangerHandle() = default;
  // A handle that goes away lets go of its record, which the five-minute
  // clean-up then collects.
  ~t_NNetMessangerHandle();
  t_NNetMessangerHandle(const t_NNetMessangerHandle&) = delete;
  t_NNetMessangerHandle& operator=(const t_NNetMessangerHandle&) = delete;

  // The pending record, or null.
  t_NNetMessageInfo* GetPtr() const { return m_pInfo; }

 private:
  friend class CNNetMessanger;
  void Attach(t_NNetMessageInfo* pInfo);
  void Detach();

  t_NNetMessangerHandle* m_pNext = nullptr;
  t_NNetMessangerHandle* m_pPrev = nullptr;
  t_NNetMessageInfo* m_pInfo = nullptr;
};

class CNNetMessanger {
 public:
  CNNetMessanger();
  ~CNNetMessanger();
  CNNetMessanger(const CNNetMessanger&) = delete;
  CNNetMessanger& operator=(const CNNetMessanger&) = delete;

  // Makes the record pool, growing by iCount records when it runs out.
  bool Create(int iCount);
  void SetNetSys(CNNetSys* pNetSys) { m_pNetSys = pNetSys; }
  void SetFailureFunc(NNETMSG_FAILURE_FUNC pFunc, void* pValue);
  void SetRetry(int iRetryMax, DWORD dwRetryInterval);

  // Sends a message to user number -16 or -17 and records it; the handle, if
  // given, holds the record. False when not connected (nothing sent) or when
  // the record could not be made (the message went out untracked).
  bool Send(SHORT tyToNetUserNo, WORD ushSendFlg, const void* pMsg, t_NNetMessangerHandle* pHandle);
  // Marks the first record with that number answered and keeps a copy of
  // the answer; the record, or null.
  t_NNetMessageInfo* SetAnswer(DWORD tyMsgNo, const void* pData, DWORD dwSize);
  // Deletes the handle's record (when it is one of this messenger's) and
  // detaches the handle.
  void Release(t_NNetMessangerHandle* pHandle);
  // The per-frame pass: 0 nothing lives, 1 normal, -1 the network system was
  // found not connected. The largest weighted wait goes to pdwMaxWait.
  int Update(DWORD* pdwMaxWait);

  // The index-th live record with that type.
  t_NNetMessageInfo* FindByType(DWORD dwType, int index) const;
  void DeleteByMsgNo(DWORD tyMsgNo);
  // Deletes the records with that number that still wait for their answer.
  void DropByNumber(DWORD tyMsgNo);
  void DeleteByType(DWORD dwType);
  void DeleteByUser(DWORD tyNetUserUID);
  void DeleteAll();
  // DeleteAll, then frees the pool.
  void Shutdown();

  // The last error; taking it clears it.
  int TakeLastError();
  int GetLastError() const { return m_iLastError; }
  int GetLiveNum() const { return m_iUseNum; }
  int GetPeakNum() const { return m_iUseMax; }

 private:
  // Adds one block of m_iGrow records to the free list.
  bool Grow();
  t_NNetMessageInfo* Alloc();
  void Delete(t_NNetMessageInfo* pInfo, const t_NNetMessangerHandle* pKeep);
  template <class Pred>
  void DeleteIf(Pred pred);
  void Resend(t_NNetMessageInfo* pInfo, const CNTimeCnt& now);
  void Fail(t_NNetMessageInfo* pInfo, const CNTimeCnt& now);

  std::vector<std::unique_ptr<t_NNetMessageInfo[]>> m_Blocks;
  t_NNetMessageInfo* m_pFree = nullptr;
  int m_iCapacity = 0;
  int m_iGrow = 0;
  int m_iUseNum = 0;
  int m_iUseMax = 0;
  t_NNetMessageInfo m_NetMsgLinkRoot;  // sentinel of the circular live list
  CNNetSys* m_pNetSys = nullptr;
  int m_iLastError = NETMSG_ERR_NON;
  int m_iRetryMax = 6;
  DWORD m_dwRetryInterval = 10000;
  NNETMSG_FAILURE_FUNC m_pfnFailure = nullptr;
  void* m_pFailureValue = nullptr;
};

}  // namespace qvk
