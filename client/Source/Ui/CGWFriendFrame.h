// The friend window: the own friend list with each friend's on-line state
// and the refusal list on two pages. Whispers to an on-line friend, adds a
// name to the refusal list, asks the server to remove entries (the lists
// change when the server confirms) and asks the player about friend
// requests. The friends' states are asked for when it opens and every five
// minutes while it shows.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWEditCtrl.h"
#include "CGWHeaderListCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWTabCtrl.h"
#include "CGWWhiteFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>

class CFriendListCl;
class CGWModelessMsgBox;

// The own character's friend and refusal lists; null without them.
CFriendListCl* GetOwnFriendList();
class CGWFriendFrame;
// The play screen's friend window once created, else null.
CGWFriendFrame* GetFriendFrm();

class CGWFriendFrame : public CGWLayoutFrame {
 public:
  enum EControl : uint32_t { kTab = 100, kList = 101, kNameEdit = 200, kWhisper = 300, kRemove = 301, kCount = 400 };
  enum EMenu : uint32_t { kMenuWhisper = 1, kMenuRemove = 2 };
  static constexpr uint32_t kQuestionBox = 4649;
  static constexpr int kMaxEntries = 30;
  static constexpr uint32_t kStateIntervalSeconds = 300;

  ~CGWFriendFrame() override;

  void FillList(int nSelection);
  void UpdateCount();
  void SelectPage(int nPage);
  void PageChanged();
  // A list operation the server confirmed: 1 added, 2 removed.
  void OnFriendOp(uint32_t dwOperation, uint32_t dwList, uint64_t qwId, const std::u16string& name);
  // The friends' states (message 286).
  void OnFriendState(const uint8_t* pMsg, size_t uSize);
  // Mode 0 asks with three answers, any other mode with two.
  void ShowQuestion(uint64_t qwId, const std::u16string& name, uint32_t dwMode);
  void CloseQuestion();
  void WhisperSelected();
  int AddRefusedByName();
  int RemoveSelected();

  int GetPage() const { return m_nPage; }
  CGWHeaderListCtrl& List() { return m_List; }
  CGWEditCtrl& NameEdit() { return m_NameEdit; }
  CGWButtonCtrl& WhisperButton() { return m_Whisper; }
  CGWButtonCtrl& AddButton() { return m_Add; }
  CGWButtonCtrl& RemoveButton() { return m_Remove; }
  CGWStaticText& CountText() { return m_Count; }
  CGWModelessMsgBox* Question() const { return m_pQuestion; }
  uint64_t QuestionId() const { return m_qwQuestionId; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

 private:
  bool CreateControls(int w, int h);
  // Asks for the friends' states when never asked or the last ask is old.
  void RequestStatesIfDue(bool bForce);
  // The on-line or off-line mark of a friend in the state given.
  static uint32_t StateIcon(uint32_t dwState);
  void AddRow(const std::u16string& name, uint32_t dwState);
  void SetRowState(int nRow, uint32_t dwState);
  void OpenRowMenu(int nRow);
  void PlayUISound(int nId);

  int m_nPage = 0;
  int m_nSelected = -1;
  SIZE m_MinSize = {0, 0};
  uint8_t m_byCreated = 0;
  uint8_t m_byStateRequested = 0;
  CGWTabCtrl m_Tab;
  CGWWhiteFrame m_ListFrame;
  CGWHeaderListCtrl m_List;
  CGWWhiteFrame m_NameFrame;
  CGWEditCtrl m_NameEdit;
  CGWButtonCtrl m_Whisper;
  CGWButtonCtrl m_Add;
  CGWButtonCtrl m_Remove;
  CGWStaticText m_Count;
  CGWModelessMsgBox* m_pQuestion = nullptr;
  uint64_t m_qwQuestionId = 0;
  std::u16string m_QuestionName;
};
