// The numbers of blows in battle: each rises from its target for 33
// frames, hangs and fades out over the last 22 of its 55, then goes. A miss
// shows a word instead of digits; some blows carry an outlined copy behind
// them. Digits come from the battle font's animations, one frame a digit,
// coloured by palettes chosen by the blow's element.
#pragma once

#include "Battle/CBtlView.h"
#include "CSprAnim.h"

#include <d3d9types.h>

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CGWSkillNameFrame;
class CImageBankHandle;
class CSprAnimData;
class CSprAnimMap;
struct IDirect3DDevice9;

struct t_BtlDamagePopup {
  static constexpr int32_t kLife = 55;
  static constexpr int32_t kFadeFrames = 22;
  static constexpr float kRiseSpeed = -1.0f;

  float fX = 0.0f;
  float fY = 0.0f;
  float fAlpha = 1.0f;
  float fAlphaTarget = 1.0f;
  float fVelX = 0.0f;
  float fVelY = kRiseSpeed;
  std::u16string strText;
  int32_t nLife = kLife;
  int32_t nSpacing = 0;
  std::vector<std::unique_ptr<CSprAnim>> Digits;

  bool Setup(float x, float y, const std::u16string& text, CImageBankHandle* pBank, CSprAnimData* pAnim,
             int32_t nSpacing, const uint32_t* pPalette);
  // One frame of life; false once it is over.
  bool Step();
  // The alpha one draw moves it towards its target, and the draw colour.
  D3DCOLOR StepColour();
};

class CBtlDamageFont {
 public:
  using t_Palette = std::array<uint32_t, 256>;
  enum { kSmall0, kSmall1, kLarge0, kLarge1, kMiss, kAnimCount };
  static constexpr int32_t kMainPalettes = 13;
  static constexpr int32_t kOutlinePalettes = 2;

  CBtlDamageFont();
  ~CBtlDamageFont();
  CBtlDamageFont(const CBtlDamageFont&) = delete;
  CBtlDamageFont& operator=(const CBtlDamageFont&) = delete;

  // The palettes, animations and digit bank through the game's services.
  // Without a palette package nothing is loaded and no number is shown;
  // throws the int -1 when the animation cache cannot be made.
  void Init();
  bool IsUsable() const { return m_Palettes.size() == kMainPalettes + kOutlinePalettes; }
  // One popup (two with an outline sign and no miss) scattered round the
  // point.
  void AddDamage(float x, float y, const std::u16string& digits, bool bAltPalette, bool bElementColour, bool bMiss,
                 bool bLarge, int32_t nOutlineSign, int32_t nElement);
  // The technique's name slides in from the right for 20 frames, stays 60,
  // then hides; a new name restarts the slide. Side 1 the player's.
  void ShowSkillName(const char16_t* pszName, uint8_t bySide);
  void Update();
  void Draw(IDirect3DDevice9* pDevice, const t_BtlViewParam& view);

  const std::list<t_BtlDamagePopup>& GetPopups() const { return m_Popups; }
  CGWSkillNameFrame* GetSkillNameFrame() const { return m_pSkillName.get(); }
  int32_t GetSlideState() const { return m_nSlideState; }
  float GetSlideX() const { return m_fSlideX; }
  // The palette of set 0 a blow takes (0-12).
  static int32_t MainPaletteOf(bool bAltPalette, bool bElementColour, bool bMiss, int32_t nElement);

 private:
  void AddPopup(float x, float y, const std::u16string& digits, int32_t nAnim, int32_t nSpacing, size_t nPalette);
  void Release();
  void UpdateSkillName();

  std::list<t_BtlDamagePopup> m_Popups;
  std::vector<t_Palette> m_Palettes;  // set 0, then set 1
  std::unique_ptr<CSprAnimMap> m_pAnimMap;
  CImageBankHandle* m_pBank = nullptr;
  CSprAnimData* m_apAnim[kAnimCount] = {};
  std::unique_ptr<CGWSkillNameFrame> m_pSkillName;
  float m_fSlideX = 0.0f;
  int32_t m_nSlideState = 0;  // 0 idle, 1 sliding in, 2 holding
  int32_t m_nSlideCounter = 0;
};

using CDamageFontList = CBtlDamageFont;
