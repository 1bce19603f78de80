// The battle's two number displays from the battle font texture: the result
// panel at the end of a battle (two totals and a row of item icons with
// their counts) and the count panel during it (a number that counts up to
// what the server sends, animated with sprite trees).
#pragma once

#include "Battle/CSprite2DList.h"
#include "Ui/CGWTexture.h"

#include <Sys_CNVec.h>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CSprite2D;
class CSprite2DRoot;
class CSMECallFunc;

class CBtlResultHud : public CGWTexture {
 public:
  static constexpr const char* kFontFile = "resource/battlefont.tga";
  static constexpr int32_t kStepInterval = 8;

  struct t_Entry {
    uint32_t dwIcon = 0;
    uint32_t dwCount = 0;
  };
  struct t_Result {
    int32_t nFirstTotal = 0;
    int32_t nSecondTotal = 0;
    std::vector<t_Entry> entries;
  };

  CBtlResultHud();
  ~CBtlResultHud() override;
  CBtlResultHud(const CBtlResultHud&) = delete;
  CBtlResultHud& operator=(const CBtlResultHud&) = delete;

  // Every sprite tree gone, the counts 0, the result hidden (its record stays).
  void Clear();
  void Show(const t_Result& result);
  void SetTargetCount(int32_t nCount) { m_nTargetCount = nCount; }
  void Update();
  bool MakeCellSheet();
  // The value printed with the format, ending at x; spacing -1 takes the
  // width of the list's first cell.
  void DrawNumber(CGWDrawContext* ctx, float x, float y, int32_t nList, int32_t nValue, const char* pszFormat,
                  int32_t nSpacing);
  void DrawResult(CGWDrawContext* ctx, const qvk::CNVec3& point);
  void DrawTrees(CGWDrawContext* ctx, const qvk::CNVec3& point);

  int32_t GetShownCount() const { return m_nShownCount; }
  int32_t GetTargetCount() const { return m_nTargetCount; }
  bool IsResultShown() const { return m_byResultShown != 0; }
  const t_Result& GetResult() const { return m_Result; }
  const CSprite2DList* GetCellSheet() const { return m_pCells.get(); }
  const std::list<std::unique_ptr<CSprite2DRoot>>& GetTrees() const { return m_Trees; }
  CSprite2D* GetPanel() const { return m_pPanel; }
  CSprite2D* GetAnchor() const { return m_pAnchor; }
  const std::vector<CSprite2D*>& GetCountNodes() const { return m_CountNodes; }

  // 1 at creation, then the effects' draw-all option every update.
  uint8_t m_byEffects = 1;

 private:
  void OpenCounter();
  void StepCounter();
  void CloseCounter();
  void ScatterDigits();
  void AddPopGhost(CSprite2D* pNode, const qvk::CNVec3& start, float fPivotX, float fPivotY);
  // Zoom, slide and fade from start to the node's place, with a pop ghost.
  void AddIntro(CSprite2D* pNode, const qvk::CNVec3& start, float fPivotX, float fPivotY);
  CSprite2D* CreateCellNode(CSprite2D* pParent, int32_t nList, int32_t nCell, const qvk::CNVec3& local);
  void DrawItemRow(CGWDrawContext* ctx, qvk::CNVec3 point);
  static void CounterTrailCallback(CSMECallFunc* pEvent, int32_t nPhase, uintptr_t display, uintptr_t panel);
  void LeaveTrail(CSprite2D* pNode, CSprite2D* pBefore);

  std::unique_ptr<CSprite2DList> m_pCells;
  int32_t m_nShownCount = 0;
  int32_t m_nTargetCount = 0;
  int32_t m_nStepCountdown = 0;
  uint8_t m_byResultShown = 0;
  t_Result m_Result;
  CSprite2DRoot* m_pHolder = nullptr;
  CSprite2D* m_pPanel = nullptr;
  CSprite2D* m_pAnchor = nullptr;
  std::vector<CSprite2D*> m_CountNodes;
  std::list<std::unique_ptr<CSprite2DRoot>> m_Trees;
  uint32_t m_dwFrameIcon = 0;
  bool m_bFrameIconFound = false;
};
