// The quest window (window 32): the server's offer (title, description,
// companion, time limit) with accept and decline, and while the quest runs
// the remaining time and the reward icons, in full or minimised form, with a
// button to give it up. Dragged by any point.
#pragma once

#include "CGWBase.h"
#include "CGWBorder.h"
#include "CGWButtonCtrl.h"
#include "CGWIconViewCtrl.h"
#include "CGWMsgTextListCtrl.h"
#include "CGWStaticText.h"

#include <cstddef>
#include <cstdint>
#include <cstdint>
#include <string>

class CGWModelessMsgBox;
class CPenDataCl;

// The fields of the server's offer.
struct t_QuestOffer {
  std::u16string m_Title, m_Text;
  uint32_t m_dwLevel = 0, m_dwJob = 0, m_dwLimitMs = 0, m_dwRewardLimit = 0, m_dwValueA = 0, m_dwValueB = 0;
};

class CGWPenInfo : public CGWBase {
 public:
  enum EState { kOffer = 0, kDetails = 1, kMinimised = 2 };
  enum EButton { kAccept = 0, kDecline = 1, kMinimise = 2, kDetail = 3, kGiveUp = 4, kButtonCount = 5 };
  static constexpr uint32_t kFirstButtonId = 2450;
  static constexpr uint32_t kNoLimitAbove = 99999999;
  static constexpr uint32_t kGiveUpBox = 2455;

  CGWPenInfo() = default;
  ~CGWPenInfo() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT) override { return GW_HT_CAPTION; }
  int OnDraw(CGWDrawContext* ctx, uint32_t param) override;
  int OnShowWindow(int cmd, int previousState) override;

  // The offer (message 279); a message too short for its fields is dropped.
  bool RecvQuestInfo(const uint8_t* pMsg, size_t uSize);
  static bool ReadOffer(const uint8_t* pMsg, size_t uSize, t_QuestOffer* pOut);
  void SetState(int nState);
  void UpdateTimeText();
  // Hidden (UI sound 7 when it was shown), then reset when asked.
  void Close(bool bReset);
  void ResetPage(bool bClear);
  // The answer (280): 1 accept, 0 decline; false without an own character or link.
  bool SendAnswer(bool bAccept);
  // The time text of a state: "制限時間 " (offer) or "残り " and hh:mm:ss, dashes without a limit.
  static std::u16string TimeText(int nState, bool bNoLimit, uint32_t dwSeconds);

  // The own party's running quest: time, companion and rewards; the first
  // refresh shows the window minimised, the quest's end closes it.
  void Refresh();
  // Closed and reset when the own party has no quest.
  void CheckQuest();
  // "放棄": a quest with a time limit asks first, one without goes at once.
  void OnGiveUp();
  bool SendGiveUp();
  // A right click on a reward shows its item's information; true when an
  // icon took it.
  bool OnRewardRightClick(const POINT* pClient);
  CGWModelessMsgBox* GiveUpBox() const { return m_pGiveUpBox; }
  const CGWIconViewCtrl& Rewards() const { return m_Rewards; }

  int GetState() const { return m_nState; }
  bool HasQuest() const { return m_bQuestShown; }
  const CGWStaticText& Title() const { return m_Title; }
  const CGWStaticText& Time() const { return m_Time; }
  const CGWMsgTextListCtrl& Companion() const { return m_Companion; }
  CGWMsgTextListCtrl& Description() { return m_Description; }
  CGWButtonCtrl& Button(int n) { return m_Buttons[n]; }
  uint32_t ValueA() const { return m_dwValueA; }
  uint32_t ValueB() const { return m_dwValueB; }

 private:
  int LineBlockHeight() const;
  void FillRewards(const CPenDataCl& quest);
  void CloseGiveUpBox();

  CGWBorder m_Separators[3];
  CGWStaticText m_Title;
  CGWStaticText m_Time;
  CGWMsgTextListCtrl m_Description;
  CGWMsgTextListCtrl m_Companion;
  CGWButtonCtrl m_Buttons[kButtonCount];
  CGWIconViewCtrl m_Rewards;
  int m_nState = kOffer;
  bool m_bQuestShown = false;
  uint32_t m_dwSeconds = 0;
  bool m_bNoLimit = false;
  int m_nRewardLimit = 4;
  uint32_t m_dwValueA = 0;
  uint32_t m_dwValueB = 0xFFFFFFFF;
  int m_nLines = 0;
  CGWModelessMsgBox* m_pGiveUpBox = nullptr;
};
