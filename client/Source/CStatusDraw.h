// The icons of action buffs: the own character's buffs as a column block of
// small icons over the play and battle screens (blinking in their last 30
// seconds, each with the little animations of its statuses and an invisible
// control whose caption lists the statuses' texts), and the panel-only
// statuses (ids 27 to 33) as animations in a grid of the party's battle
// status panels. One per run, held by the game context. Main thread only.
#pragma once

#include "Sys_TNref_ptr.h"

#include <d3d9.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CGWIconBtnCtrlSt;
class CGWUISystem;
class CImageBankMap;
class CSprAnim;
class CSprAnimMap;

// What the status draw reads of one action buff of an actor.
struct t_StatusBuff {
  uint32_t dwId = 0;
  uint32_t dwIcon = 0;      // icon index in icon set 1
  uint32_t dwEndTime = 0;   // tick count (ms) at which it runs out
  uint32_t adwStatus[3]{};  // bit n of the set: status n is active
};
// An actor's action buffs in list order.
using CStatusBuffList = std::vector<t_StatusBuff>;

class CStatusDraw {
 public:
  // What is kept of a buff drawn recently: when it was last seen, the phase
  // that picks the animation group shown, the tooltip control and one group
  // of animations per status with a definition.
  class CReflects {
   public:
    CReflects() = default;
    // Destroys the control (and its window) and every animation.
    ~CReflects();
    CReflects(const CReflects&) = delete;
    CReflects& operator=(const CReflects&) = delete;

    // The animation of the name, added to the last group; the slot stays
    // empty for a name not in the icon-animation cache.
    void AddAnim(const char* pszName, CImageBankMap* pBankMap);
    // The group (phase / 90) mod groups, each animation at the point in the
    // colour; then the phase advances (also without groups).
    void Draw(IDirect3DDevice9* pDevice, const float pos[3], D3DCOLOR colour);

    uint32_t m_dwLastFrame = 0;
    uint32_t m_dwLastTime = 0;
    uint32_t m_dwPhase = 0;
    CGWIconBtnCtrlSt* m_pToolTip = nullptr;
    std::vector<std::vector<std::unique_ptr<CSprAnim>>> m_Groups;
  };

  // The cache on the game interface's file system and archive map; then,
  // when it could be made, the icon animations (throws the integer -1 when
  // one cannot be loaded).
  CStatusDraw();
  // Drops the reflects, empties the shared status table and icon-animation
  // cache, deletes the animation cache.
  ~CStatusDraw();
  CStatusDraw(const CStatusDraw&) = delete;
  CStatusDraw& operator=(const CStatusDraw&) = delete;

  // The UI system the tooltip controls are made in; none: no controls.
  void SetUISystem(CGWUISystem* pUISystem) { m_pUISystem = pUISystem; }
  CGWUISystem* GetUISystem() const { return m_pUISystem; }

  // The start-up's step: the frame counter back to 1; false when the cache
  // could not be made at construction (nothing can be drawn).
  bool Init() {
    ResetFrame();
    return m_bReady;
  }
  void ClearReflects() { m_Reflects.clear(); }
  void ResetFrame() { m_nFrame = 1; }
  // One more drawn frame; 2147483647 wraps to 1.
  void StepFrame() { m_nFrame = m_nFrame == 2147483647 ? 1 : m_nFrame + 1; }
  int32_t GetFrame() const { return m_nFrame; }
  // Once a frame: steps the animations of reflects seen within 10 frames and
  // drops the others.
  void Update();
  // The reflects of the buffs, made for buffs not seen yet, stamped as seen now.
  void Refresh(const CStatusBuffList* pBuffs);
  // The overhead buffs as a block of half-size icons from the point down,
  // in columns that end 376 pixels below the play area's top and continue
  // to the left.
  void DrawOverhead(IDirect3DDevice9* pDevice, const CStatusBuffList* pBuffs, const float pos[3]);
  // The panel-only buffs' animations in 16-pixel cells, seven to a row; how
  // many were drawn.
  int32_t DrawInPanel(IDirect3DDevice9* pDevice, const CStatusBuffList* pBuffs, const float pos[3]);
  // The width of the overhead block in pixels.
  int32_t GetOverheadWidth(const CStatusBuffList* pBuffs) const;

  bool IsReady() const { return m_bReady; }
  const std::map<uint32_t, qvk::TNref_ptr<CReflects>>& GetReflects() const { return m_Reflects; }
  // True for a status set that shares a status with the panel-only set.
  static bool IsPanelOnly(const t_StatusBuff& buff);
  // The alpha of a buff with r frames (1/60 s) left: 255, or a dip to 15
  // in the blink bands of the last 30, 15 and 5 seconds.
  static uint32_t BlinkAlpha(int32_t nFramesLeft);

 private:
  bool InitAnimCache();
  void LoadIcons();
  void LoadIconAnim(const char* pszName);
  // The reflect of a buff seen for the first time.
  qvk::TNref_ptr<CReflects> MakeReflects(const t_StatusBuff& buff) const;
  CGWIconBtnCtrlSt* MakeToolTip(bool bPanelOnly) const;
  // The buff's blink colour now.
  static D3DCOLOR BlinkColor(const t_StatusBuff& buff);

  bool m_bReady = false;
  std::map<uint32_t, qvk::TNref_ptr<CReflects>> m_Reflects;
  std::unique_ptr<CSprAnimMap> m_pAnimCache;
  int32_t m_nFrame = 1;
  CGWUISystem* m_pUISystem = nullptr;
};
