/*
 * Runs a count panel built from sprite trees and draws a result panel directly from the same cell
 * sheet. SetTargetCount merely stores a number; Update compares it with the shown one and opens,
 * steps or closes the counter, then advances the trees. The newest open tree is reached through
 * m_pHolder, m_pAnchor and m_pPanel, while closed trees stay in m_Trees until their leaving
 * animation ends. Both draw calls move the current anchor to the point they are given. Nothing is
 * built or drawn before the texture has loaded, which MakeCellSheet checks for each of them.
 */
#include "Battle/CBtlResultHud.h"

#include "Battle/CSMECallFunc.h"
#include "Battle/CSMEvtT.h"
#include "Battle/CSprite2DRoot.h"
#include "CGameContextCl.h"
#include "Effect/CEffectSystemCl.h"
#include "IconSprite.h"
#include "ItemMarkIcons.h"
#include "ScreenSpriteStates.h"

#include <DX9_CNDxGraphics.h>
#include <DX9_NDxStateCache.h>
#include <ZivA_CNGameInterfaceX.h>
#include <ZivA_CNIconManager.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The fixed time one Update advances the trees, so the durations below are really counts of
// updates, not of clock time.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kDegree = 0.017444445f;  // 3.14 / 180
constexpr float kLineSpacing = 44.0f;
constexpr float kDigitSpacing = 30.0f;
constexpr float kSlideDistance = 400.0f;
constexpr float kIntroTime = 20 * kFrame;
constexpr float kIntroAlpha = 128.0f / 255.0f;
constexpr float kZoomStart = 4.0f;
constexpr float kPopGrowth = 1.5f;
constexpr float kPopTime = 12 * kFrame;
constexpr float kScatterTime = 30 * kFrame;
constexpr float kScatterAlpha = 192.0f / 255.0f;
constexpr int kScatterCopies = 3;
constexpr float kLeaveTime = 60 * kFrame;
constexpr float kTrailTime = 10 * kFrame;
constexpr float kTrailAlpha = 0.1f;
constexpr float kItemScale = 0.8125f;
constexpr int32_t kCountList = 0, kItemCountList = 2, kCaptionCell = 6, kBarCell = 8, kTotalList = 9;
constexpr int32_t kFirstTotalCaption = 10, kSecondTotalCaption = 11, kItemCaption = 12;
// Where a node starts its intro, relative to its final place: 48 to the left and 16 down.
const qvk::CNVec3 kIntroOffset(-48.0f, 16.0f, 0.0f);

using AlphaEvent = CSMEvtLinearT<SetAlpha, float>;
using ScaleEvent = CSMEvtLinearT<SetScale, float>;
using MoveEvent = CSMEvtLinearT<SetPos, qvk::CNVec3>;

// The cells of the font texture: {list, x, y, width, height, count}; the
// ten-cell lists hold 0 alone and then 1-9 from a second point.
struct t_CellRun {
  int32_t nList, nX, nY, nW, nH, nCount;
};
// The single 0 must come before the run of 1-9 in each digit list: the drawing code uses the
// digit's value as the cell index. In the texture the 0 stands after the 9, as in list 0, where
// nine cells of 48 end at x 432.
constexpr t_CellRun kCellRuns[] = {
    {0, 432, 80, 48, 40, 1},   {0, 0, 80, 48, 40, 9},    {1, 360, 48, 40, 32, 1},  {1, 0, 48, 40, 32, 9},
    {2, 288, 12, 32, 22, 1},   {2, 0, 12, 32, 22, 9},    {3, 326, 16, 72, 20, 1},  {4, 0, 127, 164, 28, 1},
    {5, 164, 127, 158, 28, 1}, {6, 326, 129, 96, 30, 1}, {7, 430, 129, 81, 30, 1}, {8, 320, 174, 192, 24, 1},
    {9, 432, 264, 48, 40, 1},  {9, 0, 264, 48, 40, 9},   {10, 0, 320, 96, 48, 1},  {11, 96, 320, 128, 48, 1},
    {12, 224, 320, 96, 48, 1}, {13, 0, 376, 224, 48, 1},
};

// Hands back the event with its own type, so that a caller can set flags such as m_byKillNode on
// it in the same statement.
template <class Event>
Event* Attach(CSprite2D* pNode, Event* pEvent) {
  pNode->AddEvent(pEvent);
  return pEvent;
}

qvk::CNVec3 Plus(const qvk::CNVec3& a, const qvk::CNVec3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}

qvk::CNIconSet* ItemIcons() {
  qvk::CNGameInterfaceX* game = qvk::g_pNGameInterface;
  return game != nullptr && game->m_pIconMan != nullptr ? game->m_pIconMan->GetIconSet(1) : nullptr;
}

void DrawIcon(CGWDrawContext* ctx, const qvk::t_IconImageInfo& icon, const qvk::CNVec3& at, float fScale) {
  qvk::t_NSpriteParam param = IconSpriteParam(icon);
  param.m_fScale[0] = param.m_fScale[1] = fScale;
  param.m_fPos[0] = at.x, param.m_fPos[1] = at.y, param.m_fPos[2] = at.z;
  qvk::CNSprite::Draw(param, ctx->m_pd3dDevice, nullptr);
}

}  // namespace

CBtlResultHud::CBtlResultHud() {
  Load(kFontFile, 0, true);
  SetDrawMode(0);
  Clear();
}

CBtlResultHud::~CBtlResultHud() {
  Clear();
}

// The trees own the nodes, so every raw pointer into them has to be reset together with the list.
// A null m_pHolder is also what tells Update that no counter is open.
void CBtlResultHud::Clear() {
  m_Trees.clear();
  m_nShownCount = m_nTargetCount = m_nStepCountdown = 0;
  m_pHolder = nullptr;
  m_pPanel = m_pAnchor = nullptr;
  m_CountNodes.clear();
  m_byResultShown = 0;
}

void CBtlResultHud::Show(const t_Result& result) {
  m_byResultShown = 1;
  m_Result = result;
}

// True once the cells can be used. The sheet needs the texture's size, so until the texture exists
// each call only pushes the loading on and returns false; after that the cells are built a single
// time.
bool CBtlResultHud::MakeCellSheet() {
  if (m_pImage == nullptr) return false;
  if (m_pImage->m_pTexture == nullptr) {
    m_pImage->UpdateLoad();
    return false;
  }
  if (m_pCells != nullptr) return true;
  m_pCells = std::make_unique<CSprite2DList>(int32_t(m_pImage->m_pTexture->GetWidth()),
                                             int32_t(m_pImage->m_pTexture->GetHeight()));
  for (const t_CellRun& run : kCellRuns)
    m_pCells->AddCells(run.nList, run.nX, run.nY, run.nW, run.nH, run.nCount);
  return true;
}

void CBtlResultHud::Update() {
  if (!MakeCellSheet()) return;
  const CGameContextCl* pContext = GetGameContext();
  if (pContext != nullptr && pContext->m_pEffectSystem != nullptr)
    m_byEffects = pContext->m_pEffectSystem->m_bDrawAll;
  if (m_pHolder == nullptr) {
    // A new counter starts at the target itself: with a target of 5 it opens showing 5 and does
    // not count up from 0.
    if (m_nTargetCount != 0) {
      m_nShownCount = m_nTargetCount;
      OpenCounter();
    }
  } else if (m_nTargetCount == 0) {
    m_nShownCount = 0;
    CloseCounter();
  } else if (m_nShownCount == m_nTargetCount) {
    // With the countdown cleared, the next rise of the target is shown in the very next update.
    m_nStepCountdown = 0;
  } else if (m_nShownCount < m_nTargetCount) {
    // The first step comes at once, later ones kStepInterval updates apart. Shown 3, target 5,
    // countdown 0: this update shows 4 and sets 8, and the eighth update after it shows 5.
    if (m_nStepCountdown != 0) --m_nStepCountdown;
    if (m_nStepCountdown == 0) {
      ++m_nShownCount;
      StepCounter();
      m_nStepCountdown = kStepInterval;
    }
  } else {
    // A lower target is not counted down to. The old panel leaves in its own tree while a new one
    // opens with the lower number, so both can be on screen together.
    CloseCounter();
    m_nShownCount = m_nTargetCount;
    OpenCounter();
  }
  // A finished tree is erased here before it would be updated again. The event that finishes a
  // tree is attached in CloseCounter, which also lets go of m_pHolder, so the open counter's tree
  // is not the one removed.
  for (auto it = m_Trees.begin(); it != m_Trees.end();) {
    if ((*it)->IsFinished()) {
      it = m_Trees.erase(it);
      continue;
    }
    (*it)->Update(kFrame);
    ++it;
  }
}

// Needs an open tree and a built sheet. The world position is filled in from the parent's right
// away, so it does not wait for the tree's next update.
CSprite2D* CBtlResultHud::CreateCellNode(CSprite2D* pParent, int32_t nList, int32_t nCell,
                                         const qvk::CNVec3& local) {
  CSprite2D* pNode = m_pHolder->Create(pParent, this, nullptr);
  pNode->SetCell(m_pCells.get(), nList, nCell);
  pNode->m_vLocal = local;
  pNode->m_vWorld = Plus(pParent->m_vWorld, local);
  return pNode;
}

// Builds anchor, panel and bar, one under the other. The anchor takes the draw point and the panel
// takes the leaving motion, so the two do not overwrite each other. m_nShownCount must be set
// before the call, as StepCounter at the end prints it.
void CBtlResultHud::OpenCounter() {
  m_Trees.push_back(std::make_unique<CSprite2DRoot>());
  m_pHolder = m_Trees.back().get();
  m_pAnchor = m_pHolder->Create(nullptr, nullptr, nullptr);
  m_pPanel = m_pHolder->Create(m_pAnchor, nullptr, nullptr);
  const CSprite2DList::t_Cell* pCaption = m_pCells->GetCell(kCaptionCell, 0);
  const CSprite2DList::t_Cell* pBarCell = m_pCells->GetCell(kBarCell, 0);
  // Puts the bar's right and lower edges 16 and 8 beyond the caption's. With the cells above: x =
  // 96 - 192 + 16 = -80 and y = 30 - 24 + 8 = 14.
  const qvk::CNVec3 barAt(float(pCaption->w - pBarCell->w + 16), float(pCaption->h - pBarCell->h + 8), 0.0f);
  CSprite2D* pBar = CreateCellNode(m_pPanel, kBarCell, 0, barAt);
  if (m_byEffects != 0) {
    Attach(pBar, new MoveEvent(Plus(barAt, qvk::CNVec3(kSlideDistance, 0.0f, 0.0f)), barAt, kIntroTime));
    Attach(pBar, new AlphaEvent(0.0f, 1.0f, kIntroTime));
  }
  StepCounter();
}

// The node's m_vLocal must already hold its final place, since the move ends there. Without
// effects the node simply stands at that place. The pivot is used for the ghost alone.
void CBtlResultHud::AddIntro(CSprite2D* pNode, const qvk::CNVec3& start, float fPivotX, float fPivotY) {
  if (m_byEffects == 0) return;
  Attach(pNode, new ScaleEvent(kZoomStart, 1.0f, kIntroTime));
  Attach(pNode, new MoveEvent(start, pNode->m_vLocal, kIntroTime));
  Attach(pNode, new AlphaEvent(kIntroAlpha, 1.0f, kIntroTime));
  AddPopGhost(pNode, start, fPivotX, fPivotY);
}

// Replaces the whole number rather than the digits that changed: the old caption and digits are
// scattered first, then new ones are created and remembered in m_CountNodes for the next step.
void CBtlResultHud::StepCounter() {
  const std::string text = std::to_string(m_nShownCount);
  ScatterDigits();
  const CSprite2DList::t_Cell* pDigit = m_pCells->GetCell(kCountList, 0);
  const CSprite2DList::t_Cell* pCaption = m_pCells->GetCell(kCaptionCell, 0);
  CSprite2D* pCaptionNode = CreateCellNode(m_pPanel, kCaptionCell, 0, qvk::CNVec3());
  AddIntro(pCaptionNode, kIntroOffset, float(-pDigit->w), float(pDigit->h) / 2.0f);
  m_CountNodes.push_back(pCaptionNode);
  // The digits end at x 0, where the caption begins: "12" starts at -60 and its second digit
  // stands at -30. The advance of 30 is less than the cell's width of 48, so neighbouring cells
  // overlap.
  float x = -float(text.size()) * kDigitSpacing;
  // Lines up the lower edges of digit and caption: -(40 - 30) = -10.
  const float y = -float(pDigit->h - pCaption->h);
  for (char c : text) {
    // A minus sign has no cell: it keeps its place as an empty advance.
    if (c >= '0' && c <= '9') {
      const qvk::CNVec3 at(x, y, 0.0f);
      CSprite2D* pNode = CreateCellNode(m_pPanel, kCountList, c - '0', at);
      AddIntro(pNode, Plus(at, kIntroOffset), float(-pDigit->w), float(pDigit->h) / 2.0f);
      m_CountNodes.push_back(pNode);
    }
    x += kDigitSpacing;
  }
}

// Leaves a faint copy that grows from scale 4 to 6 within 12 frames while it fades to nothing, and
// then goes. It is not entered in m_CountNodes, so a later step does not scatter it.
void CBtlResultHud::AddPopGhost(CSprite2D* pNode, const qvk::CNVec3& start, float fPivotX, float fPivotY) {
  CSprite2D* pGhost = pNode->Clone();
  pGhost->m_fScaleX = pGhost->m_fScaleY = kZoomStart;
  pGhost->m_vLocal = start;
  pGhost->m_afColor[3] = kIntroAlpha;
  pGhost->m_dwDrawMode = 1;
  // Under the anchor the copy still follows the draw point but is not carried along when the panel
  // leaves.
  pGhost->Reparent(m_pAnchor, nullptr);
  pGhost->SetPivot(fPivotX, fPivotY);
  Attach(pGhost, new ScaleEvent(kZoomStart, kZoomStart * kPopGrowth, kPopTime))->m_byKillNode = 1;
  Attach(pGhost, new AlphaEvent(kIntroAlpha, 0.0f, kPopTime));
}

void CBtlResultHud::ScatterDigits() {
  if (m_byEffects == 0) {
    // Without effects the old nodes are just marked dead. Their pointers are dropped at once so
    // that no later step touches them.
    for (CSprite2D* pNode : m_CountNodes) pNode->m_bDead = true;
    m_CountNodes.clear();
    return;
  }
  CSprite2D* pRoot = m_pHolder->GetRoot();
  for (CSprite2D* pNode : m_CountNodes) {
    // Moved out of the panel, so the pieces do not follow its leaving motion. The spiral below
    // starts from m_vLocal as it is after this move.
    pNode->Reparent(pRoot, nullptr);
    for (int k = 0; k < kScatterCopies; ++k) {
      // The node itself is the first piece and two clones are the others. Their angles are spread
      // evenly over the circle: 60, 180 and 300 degrees.
      CSprite2D* pPiece = k == 0 ? pNode : pNode->Clone();
      Attach(pPiece, new AlphaEvent(kScatterAlpha, 0.0f, kScatterTime))->m_byKillNode = 1;
      const CSMEvtScrewT<SetPos, qvk::CNVec3>::t_Spiral spiral{
          0.0f,
          0.0f,
          1500.0f,
          (60.0f + float(k) * 360.0f / float(kScatterCopies)) * kDegree,
          300.0f * kDegree,
          1200.0f * kDegree};
      Attach(pPiece, new CSMEvtScrewT<SetPos, qvk::CNVec3>(pNode->m_vLocal, spiral, kScatterTime));
    }
  }
  // The pieces now live on in the tree until their fade removes them; keeping the pointers would
  // scatter them again at the next step.
  m_CountNodes.clear();
}

// Sends the panel off to the left and gives up the tree, which plays on in m_Trees. An open
// counter is required, as m_pPanel is used unchecked.
void CBtlResultHud::CloseCounter() {
  const qvk::CNVec3 p = m_pPanel->m_vLocal;
  if (m_byEffects != 0) {
    auto* pTrail =
        Attach(m_pPanel, new CSMECallFunc(CounterTrailCallback, uintptr_t(this), uintptr_t(m_pPanel), -1.0f));
    pTrail->m_fInterval = -1.0f;
    pTrail->m_fRepeat = 1.0f;
  }
  Attach(m_pPanel, new CSMEvtAccelT<SetPos, qvk::CNVec3>(p, qvk::CNVec3(-200.0f, 0.0f, 0.0f),
                                                         qvk::CNVec3(-2400.0f, 0.0f, 0.0f), kLeaveTime))
      ->m_byFinishTree = 1;
  // Runs from 1 to 1, which holds the panel and the nodes below it at full alpha during the whole
  // exit.
  Attach(m_pPanel, new CSMEvtLinearT<SetRecursive<SetAlpha, float>, float>(1.0f, 1.0f, kLeaveTime));
  // With these cleared, the next Update may open a new counter while this one is still leaving.
  // The draw calls no longer move the old anchor either, so it stays at its last point.
  m_pHolder = nullptr;
  m_pPanel = m_pAnchor = nullptr;
  m_CountNodes.clear();
}

// Leaves a copy of every textured node below, children first; nodes without a texture merely group
// others and get none. A node at alpha 1 leaves a copy at 0.1 that fades out in 10 frames.
void CBtlResultHud::LeaveTrail(CSprite2D* pNode, CSprite2D* pBefore) {
  for (const std::unique_ptr<CSprite2D>& pChild : pNode->m_Children) LeaveTrail(pChild.get(), pBefore);
  if (pNode->m_pTexture == nullptr) return;
  CSprite2D* pCopy = pNode->Clone();
  pCopy->m_afColor[3] = pNode->m_afColor[3] * kTrailAlpha;
  Attach(pCopy, new AlphaEvent(pCopy->m_afColor[3], 0.0f, kTrailTime))->m_byKillNode = 1;
  pCopy->Reparent(pNode->m_pOwner->GetRoot(), pBefore);
}

void CBtlResultHud::CounterTrailCallback(CSMECallFunc* /*pEvent*/, int32_t nPhase, uintptr_t display,
                                         uintptr_t panel) {
  // The event also reports other phases; copies are made at its intervals alone.
  if (nPhase != CSMECallFunc::PHASE_INTERVAL) return;
  auto* pThis = reinterpret_cast<CBtlResultHud*>(display);
  auto* pPanel = reinterpret_cast<CSprite2D*>(panel);
  // Copies made during the walk go under the root, not under the panel.
  std::vector<CSprite2D*> children;
  for (const std::unique_ptr<CSprite2D>& pChild : pPanel->m_Children) children.push_back(pChild.get());
  for (CSprite2D* pChild : children) pThis->LeaveTrail(pChild, pPanel->m_pParent);
}

void CBtlResultHud::DrawNumber(CGWDrawContext* ctx, float x, float y, int32_t nList, int32_t nValue,
                               const char* pszFormat, int32_t nSpacing) {
  const CSprite2DList::t_Cell* pZero = m_pCells != nullptr ? m_pCells->GetCell(nList, 0) : nullptr;
  if (pZero == nullptr) return;
  char szText[256];
  // Padding from the format counts as characters, which keeps columns in place. For 37 with "%4d"
  // in the total list, four advances of 48 start the text at x - 192, and the digits land at x -
  // 96 and x - 48. Blanks and a minus sign take their room but draw nothing. Text too long for the
  // buffer is cut, and the length is measured after the cut.
  const int nWritten = std::snprintf(szText, sizeof szText, pszFormat, nValue);
  if (nWritten < 0) return;
  const size_t uLength = std::strlen(szText);
  const float fAdvance = float(nSpacing == -1 ? pZero->w : nSpacing);
  float fX = x - fAdvance * float(uLength);
  for (size_t i = 0; i < uLength; ++i, fX += fAdvance)
    if (szText[i] >= '0' && szText[i] <= '9') m_pCells->DrawCell(ctx, nList, szText[i] - '0', this, fX, y);
}

// Lays the icons out from right to left, starting at the point. It uses m_pCells unchecked, so the
// caller must have made the sheet.
void CBtlResultHud::DrawItemRow(CGWDrawContext* ctx, qvk::CNVec3 point) {
  qvk::CNIconSet* pSet = ItemIcons();
  if (pSet == nullptr) return;
  const CSprite2DList::t_Cell* pCountCell = m_pCells->GetCell(kItemCountList, 0);
  // The frame's index is looked up once and kept for all later rows.
  if (!m_bFrameIconFound) {
    m_dwFrameIcon = GetCategoryIconIndex(16, 3);
    m_bFrameIconFound = true;
  }
  for (const t_Entry& entry : m_Result.entries) {
    qvk::t_IconImageInfo icon{};
    // An entry whose icon cannot be had is left out and leaves no gap, because the point has not
    // moved yet.
    if (!pSet->GetIcon(&icon, int(entry.dwIcon), 0, false)) continue;
    // The frame's size places the count and the next icon; without a frame the icon's own.
    qvk::t_IconImageInfo frame{};
    const bool bFrame = pSet->GetIcon(&frame, int(m_dwFrameIcon), 0, false);
    const float w = float(bFrame ? frame.m_nWidth : icon.m_nWidth);
    const float h = float(bFrame ? frame.m_nHeight : icon.m_nHeight);
    const qvk::CNVec3 at(point.x - float(icon.m_nWidth) * kItemScale, point.y, point.z);
    // The frame goes first at full size, then the icon over it from the same corner at the smaller
    // scale.
    if (bFrame) DrawIcon(ctx, frame, at, 1.0f);
    DrawIcon(ctx, icon, at, kItemScale);
    // A single item shows no number. For a frame 32 wide and high the count ends at point.x + 26 -
    // 60, and its cell, 22 high, starts at point.y + 4, level with the scaled lower edge.
    if (entry.dwCount >= 2)
      DrawNumber(ctx, point.x + w * kItemScale - 60.0f, point.y + h * kItemScale - float(pCountCell->h),
                 kItemCountList, int32_t(entry.dwCount), "%3d", 16);
    point.x -= w * kItemScale;
  }
}

void CBtlResultHud::DrawResult(CGWDrawContext* ctx, const qvk::CNVec3& point) {
  if (ctx == nullptr) return;
  IDirect3DDevice9* pDevice = ctx->m_pd3dDevice;
  SetScreenSpriteStates(pDevice);
  if (!MakeCellSheet()) return;
  // Done even when no result is shown, so an open counter follows this point until DrawTrees sets
  // its own.
  if (m_pAnchor != nullptr) m_pAnchor->m_vLocal = point;
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, TRUE);
  if (m_byResultShown != 0) {
    qvk::CNVec3 p = point;
    // The number ends at the point and its caption begins there, so the point's x is the seam
    // between the two columns on each line.
    DrawNumber(ctx, p.x, p.y, kTotalList, m_Result.nFirstTotal, "%4d", -1);
    m_pCells->DrawCell(ctx, kFirstTotalCaption, 0, this, p.x, p.y);
    p.y += kLineSpacing;
    DrawNumber(ctx, p.x, p.y, kTotalList, m_Result.nSecondTotal, "%4d", -1);
    m_pCells->DrawCell(ctx, kSecondTotalCaption, 0, this, p.x, p.y);
    p.y += kLineSpacing;
    // Without entries the third line, 88 below the point, is dropped together with its caption.
    if (!m_Result.entries.empty()) {
      m_pCells->DrawCell(ctx, kItemCaption, 0, this, p.x, p.y);
      DrawItemRow(ctx, p);
    }
  }
  qvk::NDxSetRenderState(pDevice, D3DRS_SPECULARENABLE, FALSE);
}

// Draws the trees in the order they were opened, so a new counter comes after one that is still
// leaving. Apart from the specular switch it sets no render states itself, unlike DrawResult.
void CBtlResultHud::DrawTrees(CGWDrawContext* ctx, const qvk::CNVec3& point) {
  if (ctx == nullptr || !MakeCellSheet()) return;
  if (m_pAnchor != nullptr) m_pAnchor->m_vLocal = point;
  qvk::NDxSetRenderState(ctx->m_pd3dDevice, D3DRS_SPECULARENABLE, TRUE);
  for (const std::unique_ptr<CSprite2DRoot>& pTree : m_Trees) pTree->Draw(ctx);
  qvk::NDxSetRenderState(ctx->m_pd3dDevice, D3DRS_SPECULARENABLE, FALSE);
}
