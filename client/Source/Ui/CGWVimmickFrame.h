// The guide character: a small animated figure at the lower right of the play
// screen with its speech balloon at its left. Two animation layers cross-fade
// between poses; an idle routine of poses plays while nothing is explained;
// the player drags it and clicks it. Its pages come from the guide book:
// help triggers of the server and the player's clicks queue requests, one
// page shows at a time, its commands are polled every frame and its timed
// events count frames; each shown page and each ended trigger is reported.
#pragma once

#include "CGWLayoutFrame.h"
#include "CGWRegion.h"
#include "Guide/CVimmickPageBook.h"
#include "Guide/VimmickPageRecords.h"

#include <Sys_ExRandMT.h>

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CGWVimmickBalloonFrame;
class CVimmickHost;
class CVimmickManager;

class CGWVimmickFrame : public CGWLayoutFrame {
 public:
  using ActionFn = void (*)(CGWVimmickFrame& frame, int32_t nCode, const t_VMBFExecParam* pParam, uint32_t dwArg);
  using CheckFn = bool (*)(CGWVimmickFrame& frame, uint32_t dwArg);

  struct t_VMBFCmdAction {
    int32_t m_nAction = 0;
    int32_t m_nReturnPose = kPoseIdol1;
    ActionFn m_pfnAction = nullptr;
    uint32_t m_dwArg = 0;
    t_VMBFExecParam m_Param;
  };
  struct t_VMBFTimerSlot {
    bool m_bActive = false;
    int32_t m_nRemaining = 0;
    int32_t m_nInterval = 0;
    int32_t m_nFired = 0;
    int32_t m_nRepeat = 1;
    int32_t m_nAction = 0;
    ActionFn m_pfnAction = nullptr;
    t_VMBFExecParam m_Param;
    uint32_t m_dwArg = 0;
  };
  struct t_Request {
    uint32_t m_dwRequester;
    int32_t m_nFile;
    int32_t m_nIndex;
  };
  enum EPageState : int32_t { kNoPage = 0, kPageShown = 1, kPageMinimised = 2 };
  enum : uint32_t { kBalloonId = 1100, kConfirmId = 20000 };
  static constexpr int32_t kMenuPage = 1000;
  static constexpr int32_t kListedPage = 1003;
  static constexpr int32_t kSorryPage = 1004;

  // The host is the game's own when null.
  explicit CGWVimmickFrame(std::unique_ptr<CVimmickHost> pHost = nullptr);
  ~CGWVimmickFrame() override;

  // ---- the window (figure, input) ----
  int OnCreate(const CGWCreateParams* params) override;
  int OnClose() override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnButtonUp(uint32_t buttons, uint32_t keys, int x, int y) override;
  void OnCaptureLost(CGWBase* window) override;
  int OnMoveTo(int x, int y) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int HitTest(POINT screen) override;
  int OnUpdate() override;
  void ShowWindow(int state) override;

  // ---- poses ----
  void ResetPose(int32_t nPose);
  void FadeInPose(int32_t nPose, float fFrames);
  void FadeOutMain(float fFrames);
  void PlaceBalloon();

  // ---- pages ----
  bool QueueHelpRequest(uint32_t dwRequester, int32_t nFile, int32_t nIndex);
  bool ShowPage(uint32_t dwRequester, int32_t nFile, int32_t nIndex);
  void RegisterCmdCheck(int32_t nCommand, CheckFn pfnCheck, uint32_t dwArg);
  // The timers, then the commands or the queue: one frame of the page logic.
  void RunTimers();
  void RunPage();

  int32_t GetPageState() const { return m_nPageState; }
  uint32_t GetRequester() const { return m_dwRequester; }
  int32_t GetPageFile() const { return m_nPageFile; }
  int32_t GetPageIndex() const { return m_nPageIndex; }
  int32_t GetCurrentPose() const { return m_nPose; }
  int32_t GetPendingConfirm() const { return m_nPendingConfirm; }
  size_t GetQueueSize() const { return m_Queue.size(); }
  const t_VMBFTimerSlot& GetTimer(int nSlot) const { return m_Timers[size_t(nSlot)]; }
  const std::map<int32_t, t_VMBFCmdAction>& GetCommands() const { return m_Commands; }
  CGWVimmickBalloonFrame* GetBalloon() const { return m_pBalloon.get(); }
  CVimmickManager* GetLayer(int n) const { return m_pLayers[size_t(n)].get(); }
  // Red, green, blue and alpha of a layer (0 main, 1 overlay).
  const std::array<float, 4>& GetColour(int n) const { return m_Colour[size_t(n)]; }
  CVimmickHost& Host() { return *m_pHost; }

 private:
  friend struct VimmickFrameActions;

 public:
  // ---- the idle routine (its steps are VimmickFrameActions) ----
  void StartIdle();
  void ArmIdleStep(int nFadeSlot, int32_t nFadeAt, int32_t nNextAt, ActionFn pfnNext, uint32_t dwValue);
  int32_t Random(int32_t n);

 private:

  // ---- pages ----
  void FireCommand(int32_t nCommand);
  void RunCommand(int32_t nCommand, const t_VMBFCmdAction& action);
  bool LoadPage(int32_t nFile, t_VMBFPage& page, bool& bFromFile);
  void ApplyPage(const t_VMBFPage& page);
  // Reports the current trigger's end (result 0) and forgets it.
  void EndTrigger();
  void ArmTimer(int nSlot, int32_t nDelay, int32_t nInterval, int32_t nRepeat, int32_t nAction, ActionFn pfn,
                const t_VMBFExecParam* pParam, uint32_t dwArg);
  void ClearTimers();
  bool CreateBalloon();
  void OpenConfirm(int32_t nCommand);
  void OnChoice(int32_t nChoice);
  void OnControl(uint32_t dwId);

  std::unique_ptr<CVimmickHost> m_pHost;
  qvk::CNRandMT m_Random;
  std::array<std::unique_ptr<CVimmickManager>, 2> m_pLayers;  // main, overlay
  int32_t m_nPose = kPoseIdol1;
  std::array<std::array<float, 4>, 2> m_Colour{};
  std::array<std::array<float, 4>, 2> m_Change{};
  CGWRegion m_ClickRegion;
  bool m_bPressed = false;

  int32_t m_nPageState = kNoPage;
  uint32_t m_dwRequester = 0;
  int32_t m_nPageFile = -1;
  int32_t m_nPageIndex = 0;
  int32_t m_nPageCount = 0;
  CVimmickPageBook m_Book;
  std::vector<int32_t> m_Listed;
  std::unique_ptr<CGWVimmickBalloonFrame> m_pBalloon;
  std::map<int32_t, t_VMBFCmdAction> m_Commands;
  std::map<int32_t, std::pair<CheckFn, uint32_t>> m_Checks;
  std::array<t_VMBFTimerSlot, kVimmickTimerSlots> m_Timers{};
  std::list<t_Request> m_Queue;
  int32_t m_nPendingConfirm = 0;
};

// The play screen's guide frame, for the UI manager's window table.
CGWBase* NewVimmickFrame();

// The client's command checks: the guide closed, the own character spoke,
// and the status, technique, cooking and shop windows shown or not.
void RegisterVimmickCmdChecks(CGWVimmickFrame& frame);
