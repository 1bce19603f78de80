// The skill deck in the technique window: the techniques the character
// takes into battle, in the slots the server opened. A technique of cost
// two or three fills that many slots, joined by a connector. Changes go to
// the server and need its deck-edit flag.
#pragma once

#include "CGWScutFrame.h"

class CGWSkillDeck : public CGWScutFrame {
 public:
  static constexpr int kMaxSlots = 9;
  static constexpr uint32_t kConnector = 10;
  static constexpr int kCellWidth = 40, kCellHeight = 50;
  enum : uint32_t { kMenuInfo = 1, kMenuRemove = 2 };

  CGWSkillDeck() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnMouseWheel(uint32_t, int, int, int) override { return GW_RESULT_HANDLED; }
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT) override { return 3; }

  void SetSlotCount(int n);
  int GetSlotCount() const { return m_nSlotCount; }
  void DrawDeckRecast(CGWDrawContext* ctx);
  void TrackContextMenu(int x, int y);
  // The deck slots k whose entry continues in slot k + 1 (same technique).
  static std::vector<int> Connectors();

 protected:
  const t_ScutEntry* FindEntry(int page, int slot) const override;

 private:
  void DragEnded(int slot);
  void MenuChoice(uint32_t choice);

  int m_nSlotCount = 0;
};

// The deck-edit flag the server set (message 276).
bool DeckEditOpen();
