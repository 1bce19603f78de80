// The battle screen's command panel: the shortcut bar's pages and slots,
// three round buttons for the fixed battle commands, the auto-battle and
// relief switches, the automatic battle's settings lists and the chain's
// time bar. The switches and lists follow the server's answers only.
#pragma once

#include "CGWCheckBoxCtrl.h"
#include "CGWComboBoxCtrl.h"
#include "CGWIconBtnCtrl.h"
#include "CGWLayoutFrame.h"
#include "CGWScutFrame.h"
#include "CGWUiSkinManager.h"

class CGWBtlScutFrame : public CGWLayoutFrame {
 public:
  static constexpr int kCommands = 3;
  static constexpr int kNoHover = 3;
  enum : uint32_t {
    kBarId = 1000,
    kCommand1Id = 1001,
    kCommand3Id = 1003,
    kAutoId = 1004,
    kReliefId = 1005,
    kAutoModeId = 1006,
    kAiTechId = 1007,
    kAiTargetId = 1008,
  };
  enum : uint32_t {
    kRoundBase = 1326,
    kAutoOn = 1327,
    kAutoOff = 1328,
    kReliefOff = 1329,
    kReliefOn = 1330,
  };
  static constexpr uint32_t kCommandTechs[kCommands] = {10004, 10008, 10002};

  CGWBtlScutFrame() = default;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int DrawSkinBackground(CGWDrawContext* ctx) override;
  int DrawFrame(CGWDrawContext* ctx) override;
  int OnUpdate() override;

  void SetChainInfo(const RECT& chain) { m_rcChain = chain; }
  void UpdatePosition();
  void RefreshAutoState();
  void RefreshAutoMode();
  void RefreshAiCommand();
  // The recast overlay and key image of a command button.
  void DrawCommandExtras(CGWDrawContext* ctx, CGWIconBtnCtrl* button);
  // The round face of a switch; 0x80000000 without a switch.
  int DrawSwitch(CGWDrawContext* ctx, CGWCheckBoxCtrl* box);

  CGWScutFrame& Bar() { return m_Bar; }
  CGWIconBtnCtrl& Command(int i) { return m_Commands[i]; }
  CGWCheckBoxCtrl& AutoSwitch() { return m_Switches[0]; }
  CGWCheckBoxCtrl& ReliefSwitch() { return m_Switches[1]; }
  CGWComboBoxCtrl& List(int i) { return m_Lists[i]; }
  const RECT& ChainRect() const { return m_rcChain; }
  const RECT& FieldViewRect() const { return m_rcFieldView; }
  int GetHoverIndex() const { return m_nHover; }
  int GetSettingsWidth() const { return m_nSettingsWidth; }
  // The grey level of the relief switch's glow at a time in milliseconds.
  static uint32_t ReliefGlow(uint32_t ms);

 private:
  bool CreateControls();
  bool CreateList(int i, const char16_t* name, int x, int w);
  void FillLists();
  void OnSwitch(uint32_t id);
  void OnListPicked(CGWBase* sender, int index);

  CGWScutFrame m_Bar;
  CGWIconBtnCtrl m_Commands[kCommands];
  CGWCheckBoxCtrl m_Switches[2];
  CGWUiSkinManager m_Skin;
  RECT m_rcChain{0, 0, 0, 0};
  RECT m_rcFieldView{0, 0, 0, 0};
  int m_nHover = kNoHover;
  CGWComboBoxCtrl m_Lists[3];
  int m_nSettingsWidth = 310;
};
