// The circle's member list: the members of the equipped card's circle in
// three groups (active, on, off), in a plain list or in a mode that picks
// members to whisper to, switch the rank of, expel or hand the lead to.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWHeaderListCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWWhiteFrame.h"

#include <bitset>
#include <cstdint>
#include <vector>

class CGWModelessMsgBox;
class CGuildMemberCl;

class CGWGuildFrame : public CGWLayoutFrame {
 public:
  enum EMode : uint32_t { kModeList = 0, kModeTalk = 1, kModeRights = 4, kModeExpel = 5, kModeLeader = 6 };
  enum EAction : uint32_t { kWhisper = 1, kRights, kLeader, kExpel };
  enum EGroup : uint32_t { kGroupActive = 0, kGroupOn = 1, kGroupOff = 2 };
  static constexpr uint32_t kList = 10;
  static constexpr uint32_t kLeaderBox = 2003, kRightsBox = 2004, kExpelBox = 2005;

  ~CGWGuildFrame() override;

  void SetMode(uint32_t dwMode);
  void UpdateCaption();
  void ClearList();
  void Layout();
  void FillList();
  void AddRows(uint32_t dwGroup, const CGuildMemberCl& self,
               const std::vector<const CGuildMemberCl*>& members);
  void SortActive(std::vector<const CGuildMemberCl*>& members) const;
  void RefillIfShown(uint32_t dwId);
  void WhisperChecked();
  void SendLeaderChange();
  void SendKick();
  void SendRights();
  void AskConfirm(const char16_t* pszCaption, const char16_t* pszText, uint32_t dwId);

  uint32_t GetMode() const { return m_dwMode; }
  uint32_t GetShownId() const { return m_dwId; }
  CGWHeaderListCtrl& List() { return m_List; }
  CGWStaticText& Count() { return m_Count; }
  CGWButtonCtrl& Button(uint32_t dwId) { return m_Buttons[dwId - kWhisper]; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnResize(int w, int h) override;
  int GetMinMaxSize(RECT* out) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnShowWindow(int cmd, int previousState) override;

 private:
  // Whether the row of the member may be ticked in the current mode.
  bool CanTick(const CGuildMemberCl& self, const CGuildMemberCl& member) const;
  std::vector<uint64_t> CheckedIds() const;
  void OnButton(uint32_t dwId);
  void OnHeaderClick(uint32_t dwColumn);
  void OnRowClick(int nRow);
  void CloseBox();

  uint32_t m_dwId = 0;
  uint32_t m_dwMode = kModeList;
  uint32_t m_dwSortColumn = 1;
  std::bitset<7> m_SortAscending;
  SIZE m_MinSize{0, 0};
  CGWWhiteFrame m_Border;
  CGWWhiteFrame m_HeaderBand;
  CGWHeaderListCtrl m_List;
  CGWStaticText m_Count;
  CGWButtonCtrl m_Buttons[4];
  CGWModelessMsgBox* m_pBox = nullptr;
};
