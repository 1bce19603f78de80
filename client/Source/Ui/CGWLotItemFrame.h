// The loot lottery frame: the own party's open lotteries, who takes part in
// the selected one with their numbers, and joining or passing all at once.
#pragma once

#include "CGWButtonCtrl.h"
#include "CGWHeaderListCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWLotItemListWnd.h"
#include "CGWWhiteFrame.h"

#include <cstdint>
#include <string>
#include <vector>

class CGWLotItemFrame : public CGWLayoutFrame {
 public:
  static constexpr uint32_t kList = 1000, kParticipants = 1001, kJoinAll = 1002, kPassAll = 1003;

  struct t_Participant {
    std::u16string m_Name;
    int32_t m_nValue;
  };

  // Every row goes; nothing selected, no participants, the all-buttons off.
  void SetLotItem();
  void AddLot(uint32_t dwNumber, const std::u16string& itemName, uint32_t dwIcon, uint64_t qwMember,
              int32_t nValue);
  void RemoveLot(uint32_t dwNumber);
  // Number 0 empties the participants; the own member's value goes to its
  // row; the selected lottery's participants are rebuilt.
  void ShowParticipants(uint32_t dwNumber, uint64_t qwMember, int32_t nValue);
  void Refresh();

  CGWLotItemListWnd& List() { return m_List; }
  CGWHeaderListCtrl& Participants() { return m_Participants; }
  const std::vector<t_Participant>& ParticipantRows() const { return m_Rows; }
  CGWButtonCtrl& JoinAll() { return m_JoinAll; }
  CGWButtonCtrl& PassAll() { return m_PassAll; }

  int OnCreate(const CGWCreateParams* params) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  void EnableAll(bool bEnable);

  CGWWhiteFrame m_Upper;
  CGWLotItemListWnd m_List;
  CGWWhiteFrame m_Lower;
  CGWHeaderListCtrl m_Participants;
  CGWButtonCtrl m_JoinAll;
  CGWButtonCtrl m_PassAll;
  std::vector<t_Participant> m_Rows;
};
