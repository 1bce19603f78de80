// The key-configuration list of the options window: one row per game action
// with its two key slots and a default and a clear button. A click on a slot
// waits for a key for it; the buttons set the waited-on slot back to its
// default or empty it.
#pragma once

#include "CGWBase.h"
#include "CGWKeyConfigRow.h"

#include <vector>

class CGWKeyConfigListCtrl : public CGWBase {
 public:
  // Parts of a row.
  enum Part { kNone = 0, kName = 1, kDefault = 2, kClear = 3, kFirstKey = 4, kSecondKey = 5 };
  // What CheckKeyUse answers.
  static constexpr int kKeyFree = 0, kKeyReserved = -1, kKeyUsed = -2;
  static constexpr int kRowHeight = 36, kRowWidth = 448;

  CGWKeyConfigListCtrl() = default;
  ~CGWKeyConfigListCtrl() override = default;

  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 16 */ int OnParentShow(bool shown) override;
  /* 20 */ int OnKillFocus(CGWBase* next) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  /* 56 */ int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  /* 84 */ int OnUpdate() override;

  // Replaces the rows with the table's, up to its terminator.
  void SetEntries(const CGWKeyConfigRow* table);
  // The part under a client point, with its row; kNone off the rows.
  int HitPart(POINT client, int* row) const;
  // The slot (part 4 or 5) back to its default key; false for a bad row or part, and when the
  // default is taken by another binding (nothing changes).
  bool ResetToDefault(int row, int part);
  // Empties the slot (part 4 or 5); false for a bad row or part.
  bool ClearSlot(int row, int part);
  // The key the player gives the waited-on slot: refused with a line when
  // the system keeps it, with the conflict box when another command has it,
  // else taken and the key configuration saved. What CheckKeyUse answered.
  int AssignKey(uint16_t key, uint16_t mods);
  // kKeyReserved for a combination the system keeps, kKeyUsed when a binding of any mapper other
  // than this very slot has it, else kKeyFree.
  static int CheckKeyUse(uint32_t mapperID, uint32_t entryID, int slot, uint16_t key, uint16_t mods);

  static constexpr uint32_t kConflictBoxId = 100;

  bool IsWaiting() const { return m_bWaiting; }
  int GetTopRow() const { return m_nTopRow; }
  int GetWaitRow() const { return m_nWaitRow; }
  int GetWaitPart() const { return m_nWaitPart; }

 private:
  void StopWaiting() { m_bWaiting = false; }
  // The row's key slot of a part; false for a bad row, part, mapper or entry.
  struct SlotRef;
  bool FindSlot(int row, int part, SlotRef* out) const;
  void UpdateScrollBar();
  void ShowConflictBox(uint16_t key, uint16_t mods);
  void DrawRow(CGWDrawContext* ctx, int row, const RECT& box);

  std::vector<CGWKeyConfigRow> m_Rows;
  int m_nTopRow = 0;  // first shown row
  bool m_bWaiting = false;
  int m_nWaitRow = -1;
  int m_nWaitPart = 0;
  bool m_bPressed = false;
  int m_nPressRow = -1;
  int m_nPressPart = 0;
  POINT m_ptPress{0, 0};
};
