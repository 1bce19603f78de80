// The client side of the frame protocol: owns the master-server and the
// game-server modules and drives both links as state machines advanced once
// a frame (connect, login, logout, keep-alive, the fake shutdown and fake
// connect that keep the login while the player is on a game server, room
// binding and leaving). Every failure becomes one posted error code that the
// game takes. Main thread only.
#pragma once

#include <win32.h>

#include <memory>

#include "NF1_CFrmErr.h"
#include "NF1_CNetClToGs1.h"
#include "NF1_CNetClToMs1.h"

namespace qvk {

enum : int {
  NETFRMCL1_CLTOMS_STS_NON = -1,
  NETFRMCL1_CLTOMS_STS_STARTING1 = 0,
  NETFRMCL1_CLTOMS_STS_STARTING2 = 1,
  NETFRMCL1_CLTOMS_STS_OK = 2,
  NETFRMCL1_CLTOMS_STS_ENDING = 3,
  NETFRMCL1_CLTOMS_STS_FAKECNT1 = 4,
  NETFRMCL1_CLTOMS_STS_FAKECNT2 = 5,
  NETFRMCL1_CLTOMS_STS_FAKECNT3 = 6,
  NETFRMCL1_CLTOMS_STS_FAKECNT4 = 7,
  NETFRMCL1_CLTOMS_STS_FAKESHT = 8,
  NETFRMCL1_CLTOMS_STS_FAKEOK = 9,
};

enum : int {
  NETFRMCL1_CLTOGS_STS_NON = -1,
  NETFRMCL1_CLTOGS_STS_REQ = 2,
  NETFRMCL1_CLTOGS_STS_STARTING1 = 3,
  NETFRMCL1_CLTOGS_STS_STARTING2 = 4,
  NETFRMCL1_CLTOGS_STS_STARTING3 = 5,
  NETFRMCL1_CLTOGS_STS_STARTING4 = 6,
  NETFRMCL1_CLTOGS_STS_STARTING5 = 7,
  NETFRMCL1_CLTOGS_STS_STARTING6 = 8,
  NETFRMCL1_CLTOGS_STS_OK = 9,
  NETFRMCL1_CLTOGS_STS_ENDING = 10,
};

// Room-switch results.
enum : int {
  NETFRMCL1_CLR_RES_ERR = -1,
  NETFRMCL1_CLR_RES_NON = 0,
  NETFRMCL1_CLR_RES_WAIT = 1,
  NETFRMCL1_CLR_RES_CL = 2,
  NETFRMCL1_CLR_RES_SV = 3,
  NETFRMCL1_CLR_RES_SA = 5,
  NETFRMCL1_CLR_RES_SAME_SA = 6,
  NETFRMCL1_CLR_RES_SA2 = 7,
  NETFRMCL1_CLR_RES_SA3 = 8,
  NETFRMCL1_CLR_RES_SA4 = 9,
  NETFRMCL1_CLR_RES_SAME_CL = 10,
};

enum : int { CHGLBY_STAND_TYPE_SV = 0, CHGLBY_STAND_TYPE_CL = 1, CHGLBY_STAND_TYPE_SA = 2 };

enum : int {
  NETFRMCL1_LOGIN_STS_EXEC = 2,
  NETFRMCL1_LOGOUT_STS_EXEC = 2,
  NETFRMCL1_FKCN_STS_EXEC = 1,
  NETFRMCL1_FKSHT_STS_EXEC = 1,
  NETFRMCL1_ENGS_STS_WAIT = 1,
  // A login answer that is malformed or carries a result without a status.
  NETFRMCL1_LOGIN_STS_UNKNOWN = -62,
};

enum : DWORD {
  LOGINNOTICE_TYPE_NON = 0,
  LOGINNOTICE_TYPE_OK = 1,
  LOGINNOTICE_TYPE_WARN = 2,
  LOGINNOTICE_TYPE_NG = 3
};

// Info slots of the master link, then the game-server slot.
enum : int {
  NETFRMCL1_NETINFO_ROOMPORT = 0,
  NETFRMCL1_NETINFO_ROOMIN,
  NETFRMCL1_NETINFO_ENDLBYROOM,
  NETFRMCL1_NETINFO_PRESTLBYROOM,
  NETFRMCL1_NETINFO_NEWREGIST,
  NETFRMCL1_NETINFO_LOGINOUT,
  NETFRMCL1_NETINFO_MS_MAX,
  NETFRMCL1_NETINFO_GS_ACNTID = 0,
};

constexpr int NETFRM_TEXT_RECORD_SIZE = 70;
// The game's protected-text routine: fills a 70-byte record from a text;
// the text length.
typedef int (*NNETFRM_PROTECT_FUNC)(BYTE* pRecord, const char* pszText);

struct t_NNetCtlParam {
  DWORD m_dwNoUseGs;  // 1: no game-server link
  t_NNetModParam m_GsParam;
  t_NNetModParam m_MsParam;
  int m_iPortTCPMs;
  int m_iPortUDPMs;
  UINT_PTR m_dwUserParam;
};

struct t_NLoginResultOK {
  BYTE m_abyAccount[NETFRM_TEXT_RECORD_SIZE];  // as the server returned it
  DWORD m_dwAccountId;
  DWORD m_tyLoginSID;
};

struct t_NLoginResultNoti {
  DWORD m_dwKind;  // 1 warning, 2 refusal
  char m_szText[1000];
  char m_szCode[10];
  BYTE m_abyValue1[8];
  BYTE m_abyValue2[8];
};

struct t_NLoginResult {
  std::unique_ptr<t_NLoginResultOK> m_pResultOK;
  std::unique_ptr<t_NLoginResultNoti> m_pResultNoti;
  bool IsLogined() const { return m_pResultOK != nullptr; }
  void Clear() {
    m_pResultOK.reset();
    m_pResultNoti.reset();
  }
};

struct t_NRoomBind {
  BYTE m_byBindingFlg = 0;
  int m_eChgLbyStandType = CHGLBY_STAND_TYPE_CL;
  WORD m_ushPortBase = 0;
  DWORD m_tySvNetUID = 0;
  DWORD m_tyRoomNo = 0;
  DWORD m_dwRoomKey = 0;
  DWORD m_dwSvAddr = 0;  // IPv4, bytes in network order
  bool IsBinding() const { return m_byBindingFlg == 1; }
};

class CNNetCtlCL1 {
 public:
  CNNetCtlCL1();
  // Release must have run.
  ~CNNetCtlCL1();
  CNNetCtlCL1(const CNNetCtlCL1&) = delete;
  CNNetCtlCL1& operator=(const CNNetCtlCL1&) = delete;

  // Makes the modules; false after cleaning up.
  bool Create(const t_NNetCtlParam& param);
  // Ends both links and destroys the modules.
  void Release();
  // Once a frame.
  void Update();
  // The error code ready for the game; taking clears it.
  int TakeErrorCode();
  // Posts an error; the last post of a frame wins.
  void PostError(int eCode);

  // Master link.
  int GetStatusClToMs() const { return m_eStatusClToMs; }
  int GetStartStatusClToMs() const { return m_eStartStatusClToMs; }
  int GetEndStatusClToMs() const { return m_eEndStatusClToMs; }
  int GetFakeConnectStatus() const { return m_eFakeCnctClToMsStatus; }
  int GetFakeShutdownStatus() const { return m_eFakeShoutClToMsStatus; }
  int GetLoginStatus(const t_NLoginResult** ppResult = nullptr) const;
  int GetLogoutStatus() const { return m_eLogoutStatus; }
  int GetNewRegistStatus() const { return m_eNewRegistStatus; }
  const char* GetHostMs() const { return m_szHostMs; }
  void ConnectClToMs(const char* pszHost);
  void DisconnectClToMs();
  int EndClToMs();
  void LoginClToMs(const char* pszAccount, const char* pszPassword);
  void LogoutClToMs();
  int StartFakeShoutClToMs();
  int StartFakeConnectClToMs();
  // The own send-ok flag on a link's network system, told to its server; 0
  // without that module.
  int SetSendOkFlgClToGs(BYTE byFlg);
  int SetSendOkFlgClToMs(BYTE byFlg);
  void SetProtectTextFunc(NNETFRM_PROTECT_FUNC pFunc) { m_pfnProtectText = pFunc; }

  // Game-server link.
  // Closes the game-server connection at once and forgets its room.
  void CloseClToGs() { EndClToGs(); }
  int StartLobbyRoom(DWORD tyRoomNo);
  int EndLobbyRoom();
  int GetStatusClToGs() const { return m_eStatusClToGs; }
  int GetStartStatusClToGs() const { return m_eStartStatusClToGs; }
  int GetEndStatusClToGs() const { return m_eEndStatusClToGs; }
  DWORD GetRoomNo() const { return m_tyRoomNo; }
  int GetRoomInRes() const { return m_eRoomInRes; }
  DWORD GetAccountId() const;
  const t_NRoomBind& GetRoomBind() const { return m_RoomBind; }
  static int GetChgRoomSeqNo() { return ms_iChgRoomSeqNo; }

  CNNetClToGs1* GetNetClToGs() const { return m_pNetClToGs; }
  CNNetClToMs1* GetNetClToMs() const { return m_pNetClToMs; }
  bool IsUseGs() const { return m_iNoUseGs != 1; }
  t_NNetMessangerHandle* GetInfoPtrMs(int iSlot) { return &m_aInfoMs[iSlot]; }
  t_NNetMessangerHandle* GetInfoPtrGs(int) { return &m_InfoGs; }

  // Called by the modules.
  void OnNetCloseMs();
  void OnNetCloseGs();
  // A master message the game accepted (bAccepted) or refused.
  void ReceiveMs(const BYTE* pData, int iSize, bool bAccepted);

 private:
  // Master link (NF1_CNetFrmCl.cpp).
  void TakeModuleErrors();
  void MoveError();
  void UpdateClToMs();
  void StartNetMs();
  int CheckConnectMs();
  void KeepAliveMs(bool bForce);
  bool SendMs(const BYTE* pMsg, int iSlot);
  void SendDirectMs(const BYTE* pMsg);
  bool IsRequestFree() const;
  void ProcessNewRegistAnswer();
  void ProcessLoginAnswer();
  void StoreLoginAnswer(const BYTE* pData, int iSize, DWORD eKind);
  void ProcessLogoutAnswer();
  void SendFakeConnect();
  void CheckFakeAnswer(bool bShutdown);
  // The pending record of a slot when answered or timed out, else null.
  t_NNetMessageInfo* Settled(t_NNetMessangerHandle* pSlot) const;
  void ReleaseSlot(t_NNetMessangerHandle* pSlot, CNNetModBase1* pMod);
  DWORD MyNetUID(CNNetModBase1* pMod) const;

  // Game-server link (NF1_CNetFrmClGs.cpp).
  void UpdateClToGs();
  bool StartClToGs();
  bool WaitRoom();
  void SendRoomRequest();
  void RoomBindInstruction(const BYTE* pData, int iSize, bool bAccepted);
  void SendRoomIn(BYTE byResult, WORD ushRoomNo, DWORD dwRoomKey, DWORD tySvNetUID, int iSlot);
  void ChgLbyRoom(int eStandType, DWORD dwAddr, int iFirstPort, int iLastPort, const BYTE* pAdapter,
                  DWORD dwRoomValue);
  bool IsSameRoomServer(int eStandType, DWORD dwAddr, int iFirstPort, const BYTE* pAdapter) const;
  bool StartRoomNet(int eStandType, DWORD dwAddr, int iPort);
  bool StartStandalone();
  int CheckChgLbyRoom();
  int CheckFailedSwitch(int eFail);
  // Waits on a slot: true when answered; posts the time-out error otherwise.
  bool StepWaitAnswer(t_NNetMessangerHandle* pSlot, CNNetModBase1* pMod, int eNotConnErr, int eTimeoutErr);
  void SendRoomPort();
  void SendAccountId();
  void WaitLeave();
  void EndClToGs();
  void CheckLiveness();
  void PingGs();
  bool SendGs(const BYTE* pMsg, t_NNetMessangerHandle* pSlot);

  UINT_PTR m_dwUserParam = 0;
  CNNetClToGs1* m_pNetClToGs = nullptr;
  CNNetClToMs1* m_pNetClToMs = nullptr;
  int m_eErrorCode = NETFRMCL1_ERR_NON;
  int m_eErrorCodePost = NETFRMCL1_ERR_NON;
  int m_eNewRegistStatus = 0;
  int m_eLoginStatus = 0;
  int m_eLogoutStatus = 0;
  t_NLoginResult m_cLoginResult;
  int m_iNoUseGs = 0;

  int m_eStatusClToGs = NETFRMCL1_CLTOGS_STS_NON;
  int m_eStartStatusClToGs = 0;
  int m_eEndStatusClToGs = 0;
  DWORD m_dwRoomValue = 0;
  DWORD m_tyRoomNo = 0;
  int m_eChgLbyRoomRes = NETFRMCL1_CLR_RES_NON;
  int m_eChgLbyNetType = 0;
  DWORD m_dwRoomReqTime = 0;
  int m_eRoomInRes = 0;
  int m_iPingSeqNo = 0;
  DWORD m_dwPingTime = 0;
  t_NRoomBind m_RoomBind;
  DWORD m_dwRoomWaitTime = 0;
  DWORD m_dwEndLbyRoomTime = 0;

  t_NNetMessangerHandle m_aInfoMs[NETFRMCL1_NETINFO_MS_MAX];
  t_NNetMessangerHandle m_InfoGs;
  int m_iPortTCPMs = 2147483647;
  int m_iPortUDPMs = 2147483647;
  char m_szHostMs[64] = {};
  int m_eStatusClToMs = NETFRMCL1_CLTOMS_STS_NON;
  int m_eStartStatusClToMs = 0;
  int m_eEndStatusClToMs = 0;
  DWORD m_dwKeepAliveTimeMs = 0;
  int m_eFakeCnctClToMsStatus = 0;
  int m_eFakeShoutClToMsStatus = 0;
  NNETFRM_PROTECT_FUNC m_pfnProtectText = nullptr;

  static int ms_iChgRoomSeqNo;
};

}  // namespace qvk
