// The client's native functions of an event: 39 rows through which a script
// looks at characters (by handles given out per event), talks, shows
// emotes, opens the selection window, moves the own character and gathers
// item and stat changes.
#pragma once

#include "CEventExFunc.h"

#include <cstdint>
#include <map>
#include <vector>

class CActorCl;

class CEventExFuncCl : public CEventExFunc {
 public:
  static constexpr uint32_t kNativeCount = 39;
  // Milliseconds a speech holds the script per byte of its text.
  static constexpr uint32_t kSpeechMsPerByte = 25;

  struct t_ItemChange {
    uint32_t dwItem;
    int32_t nCount;
  };
  using Native = bool (CEventExFuncCl::*)();
  struct t_NativeRow {
    Native pfn;
    const char* pszName;
  };

  ~CEventExFuncCl() override;
  bool Start() override { return true; }
  bool CallNative(uint32_t dwIndex) override;
  bool IsBusy() override;

  // The selection window's answer.
  void OnSelected(int32_t nValue);
  // The handle of an identifier, given out 0, 1, 2, ... in order of first use.
  int32_t HandleOf(uint64_t qwId);
  // The character of a handle, when it is present.
  CActorCl* ActorOf(int32_t nHandle) const;
  static const t_NativeRow* NativeTable();

  int32_t m_nNetResult = 0;
  bool m_bSelectPending = false;
  int32_t m_nSelectResult = 0;
  std::vector<t_ItemChange> m_GiveQueue;
  std::vector<t_ItemChange> m_TakeQueue;
  int32_t m_nHp = 0;
  int32_t m_nTp = 0;
  int32_t m_nExp = 0;
  int32_t m_nMoney = 0;

 private:
  bool Sleep();
  bool GetActorUid();
  bool GetNetResult();
  bool GetRand();
  bool YieldOnly();
  bool Nothing();
  bool SelectRegist();
  bool SelectDisp();
  bool SelectResult();
  bool ActorGetDir();
  bool ActorSetDir();
  bool ActorTurnDir();
  bool ActorGetTarget();
  bool ActorSetTarget();
  bool ActorTalkSay();
  bool ActorEmoteBalloon();
  bool ActorEmoteAnime();
  bool ActorMove();
  bool ActorAddItem();
  bool ActorDelItem();
  bool ActorGetLevel();
  bool ActorGetExp();
  bool ActorAddExp();
  bool ActorGetHpMax();
  bool ActorGetHp();
  bool ActorAddHp();
  bool ActorGetTpMax();
  bool ActorGetTp();
  bool ActorAddTp();
  bool ActorGetMoney();
  bool ActorAddMoney();
  bool ActorResuscitation();
  bool ActorGetStatusFlag();
  // A status value of the handle's character (argument 0 of 1), or the fallback.
  bool StatusOf(int32_t (*pfnRead)(const CActorCl&), int32_t nFallback);
  bool AddTo(int32_t& nCounter);

  std::map<uint64_t, int32_t> m_Handles;
  std::map<int32_t, uint64_t> m_Ids;
};
