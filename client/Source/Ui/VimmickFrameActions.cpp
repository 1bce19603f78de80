/*
 * Carries out the guide's page actions and runs its idle routine, all on the frame passed in. For
 * maps an action kind to its handler. The idle steps form a ring: each sets a pose and arms its
 * successor through ArmIdleStep, from StepA to StepH and back to StepA. The pose picked in StepA
 * travels as the argument word up to StepE and selects the row of poses in Middle.
 */
#include "VimmickFrameActions.h"

#include "Guide/CVimmickHost.h"

namespace {

constexpr RECT kHelpArea{80, 60, 640, 480};
constexpr float kPageFade = 60.0f;
constexpr float kIdleFade = 120.0f;
constexpr int kSlotFade1 = 12;
constexpr int kSlotFade2 = 13;

}  // namespace

VimmickFrameActions::Fn VimmickFrameActions::For(int32_t nAction) {
  switch (nAction) {
    case kExecPageChange:
      return PageChange;
    case kExecExit:
      return Exit;
    case kExecUrl:
      return Url;
    case kExecHelp:
      return Help;
    case kExecVimmickType:
      return Pose;
    case kExecAnimeFadeOut:
      return FadeOut;
    case kExecAnimeFadeIn:
      return FadeIn;
    default:
      return nullptr;
  }
}

void VimmickFrameActions::PageChange(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam* p, uint32_t) {
  if (p == nullptr) return;
  int32_t nFile = p->m_nValue1, nIndex = p->m_nValue2;
  // kListedPage is no real file: it stands for the first entry of m_Listed, or the sorry page when
  // the list is empty, and the index given with it is dropped.
  if (nFile == CGWVimmickFrame::kListedPage) {
    nFile = f.m_Listed.empty() ? CGWVimmickFrame::kSorryPage : f.m_Listed.front();
    nIndex = 0;
  }
  f.ShowPage(f.m_dwRequester, nFile, nIndex);
}

void VimmickFrameActions::Exit(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t) {
  // The page is changed to file -1 with requester 0 before the frame is hidden.
  f.ShowPage(0, -1, 0);
  f.ShowWindow(GW_SW_HIDE);
}

void VimmickFrameActions::Url(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam* p, uint32_t) {
  // Works as a switch: while the help pages are open, the command closes them and its parameter is
  // not read.
  if (f.Host().IsHelpPagesOpen()) {
    f.Host().CloseHelpPages();
    return;
  }
  f.Host().OpenHelpPages(kHelpArea, p != nullptr && p->m_strText == "1" ? 1 : 0);
}

void VimmickFrameActions::Help(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam* p, uint32_t) {
  f.Host().OpenWebPage(p != nullptr ? p->m_nValue1 : 0);
}

void VimmickFrameActions::Pose(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam* p, uint32_t) {
  if (p != nullptr) f.ResetPose(p->m_nPose);
}

void VimmickFrameActions::FadeOut(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam* p, uint32_t dwArg) {
  // A page's timed event gives no frame count.
  f.FadeOutMain(p != nullptr || dwArg == 0 ? kPageFade : float(dwArg));
}

void VimmickFrameActions::FadeIn(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam* p, uint32_t) {
  if (p != nullptr) f.FadeInPose(p->m_nPose, kPageFade);
}

void VimmickFrameActions::StepA(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t) {
  static const int32_t kPoses[] = {kPoseIdol2, kPosePun, kPoseWai};
  // Random(3) has to stay within 0 to 2, as it indexes the three poses.
  const int32_t p = kPoses[f.Random(3)];
  // A draw of 4 gives d = 14 * 60 = 840: the fade-out is armed for 810 and StepB for 840.
  const int32_t d = (f.Random(6) + 10) * 60;
  f.FadeInPose(p, kIdleFade);
  f.ArmIdleStep(kSlotFade2, d - 30, d, StepB, uint32_t(p));
}

void VimmickFrameActions::Middle(CGWVimmickFrame& f, int nStep, uint32_t dwPose, Fn pfnNext) {
  // The poses after p = 2, 3 and 5 in steps B to E.
  static const int32_t kAfter2[] = {3, 2, 5, 2};
  static const int32_t kAfter3[] = {6, 2, 3, 2};
  static const int32_t kAfter5[] = {2, 5, 6, 1};
  // The last row also serves any pose other than 2 and 3. For pose 2, steps B to E show 3, 2, 5
  // and 2. nStep must stay within 0 to 3, the length of a row.
  const int32_t* row = dwPose == 2 ? kAfter2 : dwPose == 3 ? kAfter3 : kAfter5;
  const int32_t d = (f.Random(6) + 10) * 60;
  f.FadeInPose(row[nStep], kIdleFade);
  // Steps B to E alternate between slots 12 and 13, starting with 12 because StepA used 13. dwPose
  // is passed on unchanged, not the pose just shown, so the next step reads the same row.
  f.ArmIdleStep(nStep % 2 == 0 ? kSlotFade1 : kSlotFade2, d - 30, d, pfnNext, dwPose);
}

void VimmickFrameActions::StepB(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t dwArg) {
  Middle(f, 0, dwArg, StepC);
}
void VimmickFrameActions::StepC(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t dwArg) {
  Middle(f, 1, dwArg, StepD);
}
void VimmickFrameActions::StepD(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t dwArg) {
  Middle(f, 2, dwArg, StepE);
}
void VimmickFrameActions::StepE(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t dwArg) {
  Middle(f, 3, dwArg, StepF);
}

void VimmickFrameActions::StepF(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t) {
  // A longer wait than in the steps before: a draw of 5 gives 35 * 60 = 2100. The pose word ends
  // here, as StepG gets 0.
  const int32_t d = (f.Random(11) + 30) * 60;
  f.FadeInPose(kPoseNemui, kIdleFade);
  f.ArmIdleStep(kSlotFade1, d - 30, d, StepG, 0);
}

void VimmickFrameActions::StepG(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t) {
  f.FadeInPose(kPoseBikkuri, kIdleFade);
  // No fade-out slot is named here (-1); StepH follows after 60.
  f.ArmIdleStep(-1, 0, 60, StepH, 0);
}

// Closes the ring: the pose is set without a fade-in, and StepA follows after 600 to pick a new
// pose.
void VimmickFrameActions::StepH(CGWVimmickFrame& f, int32_t, const t_VMBFExecParam*, uint32_t) {
  f.ResetPose(kPoseIdol1);
  f.ArmIdleStep(kSlotFade2, 570, 600, StepA, 0);
}
