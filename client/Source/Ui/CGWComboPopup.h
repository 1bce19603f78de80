// The drop-down list of a combo box: a scrolling list of text entries shown
// under or above the box, picked with the mouse or moved with the arrow keys.
#pragma once

#include "CElmItem.h"
#include "CGWBase.h"
#include "CGWPressCapture.h"

#include <vector>

// Notification codes the list posts to its box.
constexpr uint32_t GWCBN_CLOSED = 41;
constexpr uint32_t GWCBN_OPENED = 42;
constexpr uint32_t GWCBN_SETFOCUS = 43;
constexpr uint32_t GWCBN_KILLFOCUS = 44;
constexpr uint32_t GWCBN_HOT = 45;     // hot index
constexpr uint32_t GWCBN_PICKED = 46;  // selected index
constexpr uint32_t GWCBN_OWNERDRAW = 47;
constexpr uint32_t GWCBN_LISTOWNERDRAW = 48;

// Ex-style bits of a combo box and its list.
constexpr uint32_t GWCBS_EX_AUTOVSCROLL = 0x4;
constexpr uint32_t GWCBS_EX_AUTOHSCROLL = 0x8;
constexpr uint32_t GWCBS_EX_DROPDOWN = 0x40;  // clicks open and close the list; a pick closes it
constexpr uint32_t GWCBS_EX_OWNSKIN = 0x1000;

// The combo box's skin parts: the drop button off and on, then the frame parts, which
// alone are the list's (from the third entry on).
extern const CGWSkinPartName kComboSkinParts[];
constexpr int kComboListPartsFrom = 2;

class CGWComboPopup : public CGWBase {
 public:
  CGWComboPopup() = default;
  ~CGWComboPopup() override = default;

  /* 3 */ int GetControlType() override { return 4; }
  // The frame parts.
  /* 6 */ int LoadSkin(const char* bcvFile) override;
  /* 10 */ int OnCreate(const CGWCreateParams* params) override;
  /* 15 */ int OnActivate(bool active) override;
  /* 19 */ int OnSetFocus(CGWBase*) override { return GW_RESULT_HANDLED; }
  /* 20 */ int OnKillFocus(CGWBase* next) override;
  /* 22 */ int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 23 */ int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  /* 25 */ int OnMouseMove(uint32_t keys, int x, int y) override;
  /* 33 */ void OnCaptureLost(CGWBase* window) override;
  /* 34 */ int OnKeyDown(int key, uint32_t mods) override;
  /* 50 */ int OnResize(int w, int h) override;
  /* 54 */ int OnDraw(CGWDrawContext* ctx, uint32_t value) override;

  // Appends an entry and selects it; nothing at the limit.
  void AddString(const char16_t* text);
  // Clamped to the entries; -1 without entries.
  int SetCurSel(int index);
  int GetCurSel() const { return m_nCurSel; }
  int GetCount() const { return static_cast<int>(m_Items.size()); }
  const CElmItem* GetItem(int index) const;
  uint32_t GetItemData(int index) const;
  int SetItemData(int index, uint32_t data);
  int FindItemData(int after, uint32_t data) const;
  int SetMinWidth(int width);
  void SetMaxHeight(int height);
  void SetMaxItems(uint32_t n) { m_nMaxItems = n; }
  void SetTextColor(uint32_t argb) { m_dwTextColor = argb; }
  int GetHotItem() const { return m_nHotItem; }
  bool IsOpen() const { return m_bOpen; }

  // Shows the list sized to its entries, scrolled to the end and then to the selection.
  void Open();
  // Hides the list; the box hears of it.
  void Close();
  // UP and DOWN move the selection by one within the entries; the highlight stays.
  void MoveSel(int key);

 private:
  void LayoutList();
  // Sizes the window to the entries and scrolls to the end.
  void UpdateListSize();
  void MakeVisible(int index);
  void TrackHot(int x, int y);

  uint32_t m_nMaxItems = 65535;
  int m_nCurSel = -1;
  int m_nItemHeight = 12;
  int m_nMinWidth = 0;
  int m_nMaxHeight = 96;
  int m_nAddCount = 0;
  std::vector<CElmItem> m_Items;
  int m_nHotItem = 0;
  int m_nMaxTextLen = 0;
  bool m_bOpen = false;
  CGWPressCapture m_Press;
  uint32_t m_dwTextColor = 0xFF000000;
  uint32_t m_dwHotBackColor = 0xFF4040FF;
  uint32_t m_dwHotTextColor = 0xFFF0F0F0;
  RECT m_rcList{0, 0, 0, 0};
};
