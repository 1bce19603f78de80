// One character slot of the character-select screen: the character's name
// and numbers beside its captions, the slot's second text, drawn with the
// slot skin ("ui/ttlfrm2.bcv"). A click posts 0x800 to the owner, a double
// click 0x801.
#pragma once

#include "CGWStaticText.h"

#include <memory>
#include <string>

class CCharaDrawCl;
class CCharaSelSlot;

constexpr uint32_t GWCS_NOTIFY_PRESS = 0x800;
constexpr uint32_t GWCS_NOTIFY_DBLCLK = 0x801;
constexpr uint32_t GWCS_NOTIFY_TUTORIAL = 0x802;

class CGWndTtlCharaOneWnd : public CGWBase {
 public:
  static constexpr int kRows = 6;
  // Motions of the sprite: walking in place, and the selected slot's.
  static constexpr int32_t kMotionNormal = 1;
  static constexpr int32_t kMotionSelected = 2;

  CGWndTtlCharaOneWnd();
  ~CGWndTtlCharaOneWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonDblClk(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnUpdate() override;
  int DrawSkinBackground(CGWDrawContext*) override { return 1; }
  int DrawNonClient(CGWDrawContext*, uint32_t) override { return 1; }
  int DrawFrame(CGWDrawContext*) override { return 1; }

  void SetSelected(bool bSelected);
  // Shows the character (null: an empty slot).
  void SetChara(const CCharaSelSlot* pSlot, const char16_t* pszText);
  bool HasChara() const { return m_byCharaReady != 0; }
  bool IsSelected() const { return m_bySelected != 0; }
  const std::u16string& GetValueText(int nIndex) const { return m_aTexts[kRows * 2 + nIndex].Text(); }
  const CCharaDrawCl* GetSprite() const { return m_pSprite.get(); }

 private:
  // The character's walking sprite from its job, sex, kind, looks and worn parts.
  void BuildSprite(const CCharaSelSlot& slot);

  // 12 captions, then 12 values (left column first).
  CGWStaticText m_aTexts[kRows * 4];
  uint8_t m_bySelected = 0;
  std::u16string m_strSecond;
  uint8_t m_byCharaReady = 0;
  std::unique_ptr<CCharaDrawCl> m_pSprite;
  int32_t m_nMotion = kMotionNormal;
  int32_t m_nDir = 0;
};
