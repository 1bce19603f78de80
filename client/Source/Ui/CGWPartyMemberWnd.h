// One row of the party view: a member other than the own character, with
// its name, its two gauges from its actor's status and the leader's mark.
// A click targets the member; the leader's context menu hands the lead over
// or removes the member.
#pragma once

#include "CGWBase.h"
#include "CGWGaugeCtrl.h"
#include "CGWStaticText.h"

#include <cstdint>
#include <string>

class CGWPartyMemberWnd : public CGWBase {
 public:
  static constexpr int kRowHeight = 33;
  static constexpr uint32_t kMenuLeader = 1020;
  static constexpr uint32_t kMenuKick = 1021;

  void SetMember(uint64_t qwId, const std::u16string& name, bool bLeader);
  uint64_t GetMemberId() const { return m_qwId; }
  bool IsLeader() const { return m_byLeader != 0; }
  const CGWGaugeCtrl& Gauge(int n) const { return m_Gauges[n]; }
  // The gauges take the member actor's values (0 without the actor).
  void SyncGauges();

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t param) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnContextMenu(uint32_t keys, int x, int y) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

 private:
  CGWStaticText m_Name;
  CGWGaugeCtrl m_Gauges[2];
  uint64_t m_qwId = 0;
  std::u16string m_strName;
  uint8_t m_byLeader = 0;
};
