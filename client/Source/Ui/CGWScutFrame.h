// The shortcut bar: ten pages of eight slots, each showing an item, a
// technique, a macro or an emote of the own character's shortcut map, which
// the server keeps. Slots are moved, thrown off and used through requests;
// the bar itself only flips pages. It is also the battle bar's inner bar and
// the skill deck's base.
#pragma once

#include "CGWIconViewCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWStaticText.h"
#include "CGWUiSkinManager.h"

struct t_ScutEntry;
namespace qvk {
class CNKeyMapper;
}

class CGWScutFrame : public CGWLayoutFrame {
 public:
  static constexpr int kSlots = 8;
  static constexpr int kPages = 10;
  static constexpr uint32_t kViewId = 100;
  static constexpr int kNoHover = 1009;
  enum : uint32_t { kArrowUp = 1200, kArrowDown = 1201, kBack = 1202, kIconBack = 1203 };

  CGWScutFrame() = default;
  ~CGWScutFrame() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnMouseWheel(uint32_t keys, int x, int y, int delta) override;
  void OnCaptureLost(CGWBase* window) override;
  int OnResize(int w, int h) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT screen) override;
  int OnUpdate() override;

  void NextPage() { m_nPage = (m_nPage + 1) % m_nPageCount; }
  void PrevPage() { m_nPage = (m_nPage + m_nPageCount - 1) % m_nPageCount; }
  // Pages outside 0..count - 1 are ignored.
  void SetPage(int page);
  int GetPage() const { return m_nPage; }
  // The slot of the view under the screen point, or -1.
  int SlotFromScreenPoint(POINT screen) const;
  int GetHoverCode() const { return m_nHover; }
  // The entry's first key combination as text, or its second when the first
  // reads "NONE..."; empty when the entry does not exist.
  static std::u16string GetKeyText(const qvk::CNKeyMapper* keys, uint16_t entry);
  CGWIconViewCtrl& SlotView() { return m_View; }

  bool m_bNoBackground = false;

 protected:
  // The entry at (page, slot) of the map the bar shows; null when none.
  virtual const t_ScutEntry* FindEntry(int page, int slot) const;
  // The slot's icon and text from its entry (code 69); 1.
  int FillSlotInfo(CGWIconViewDrawInfo* info, const t_ScutEntry* entry) const;
  // The recast overlays of the slots holding techniques (code 71).
  void DrawSlotExtras(CGWDrawContext* ctx);
  // The key label image of each slot's key over the slot.
  void DrawKeyImages(CGWDrawContext* ctx);
  RECT SlotScreenRect(int slot) const;

  CGWIconViewCtrl m_View;
  CGWStaticText m_PageText;
  int m_nPage = 0;
  int m_nPageCount = kPages;
  bool m_bArrowPress = false;
  int m_nDragPage = -1;
  CGWUiSkinManager m_Skin;
  int m_nHover = kNoHover;

 private:
  RECT SkinBase() const;
  void PressPart(uint32_t id);
};

// The recast overlay of a technique over its 32 x 32 icon box: dark while
// the cool-down runs, shrinking to the left in eight steps, then a short
// white flash. Shared by the shortcut bars, the skill deck and the skill views.
void DrawTechRecast(CGWDrawContext* ctx, const RECT& box, int32_t remain, int32_t length);
