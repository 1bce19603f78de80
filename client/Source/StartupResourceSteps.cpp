/*
 * Runs the resource part of the start-up as separate steps that return false on failure, and
 * reports what went wrong. The font steps and the sprite step leave their text in m_strError
 * through Fail; the larger load sequence logs its results through Logged, which keeps a failure in
 * m_strFailure. The font settings step must run before the font step, because it fills the
 * definitions and file list the latter reads. ShowStartupError picks up the stored text at the
 * end.
 */
#include "StartupResourceSteps.h"

#include "CAnimCursorManager.h"
#include "CCharaFieldEffectCl.h"
#include "CEmotionIconManager.h"
#include "CFaceClutData.h"
#include "CFaceDataManager.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CStaticGameDataCl.h"
#include "CStatusDraw.h"
#include "CTaskModeDataStartup.h"
#include "CZorvAppCl.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectElementResources.h"
#include "Effect/LoadEffectData.h"
#include "StartupRegistration.h"
#include "UIFonts.h"
#include "Ui/CGWUIManager.h"

#include <Bas_GNStr.h>
#include <Gam_CNGameProperty.h>
#include <Sys_ExLogFile.h>

namespace {

constexpr int32_t kOptFontTextureSize = 25;
constexpr uint32_t kStartupFailedError = 39;

// Returns false in every case, so a step can store its text and leave in one statement.
bool Fail(CTaskModeDataStartup& data, const char16_t* pszText) {
  data.m_strError = qvk::NToString(pszText);
  return false;
}

constexpr int32_t kFieldEffectCapacity = 32;

// A load's log line; a failure's text (behind "Error, ") is kept for standard error.
bool Logged(CTaskModeDataStartup& data, bool bDone, const char* pszFailure, const char* pszSuccess) {
  if (bDone) {
    // An empty success text means the load passes without a log line.
    if (*pszSuccess != 0) qvk::NLogPrintf(qvk::NGetGlobalLog(), "%s", pszSuccess);
    return true;
  }
  // The text goes in as an argument, not as the format, so a percent sign in it would be printed
  // as it stands.
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, %s", pszFailure);
  data.m_strFailure = pszFailure;
  return false;
}

// An int thrown by the load counts as an ordinary failure, so the caller can log it like the
// others. Exceptions of other types pass through.
bool LoadFaces(CGameContextCl& context) {
  bool bLoaded = false;
  try {
    bLoaded = context.m_pFaceData->Load(g_pGameInterface->m_pFileSys, g_pGameInterface->m_pPkdFileMap,
                                        g_pGameInterface->m_pImageBankMap);
  } catch (int) {
    bLoaded = false;
  }
  return bLoaded;
}

// The effect system with its draw layers, then the factory linked to it and
// to the effect file's sources, then the file itself.
bool InitEffects(CTaskModeDataStartup& data, CGameContextCl& context) {
  const bool bSystem = context.m_pEffectManager->Init(context.m_pEffectSystem, context.m_pEffectFactory, 1,
                                                      g_pGameInterface->m_pImageMap, LoadElementResources,
                                                      StepElementResources);
  if (!Logged(data, bSystem, "Effect System Initialize Failed.", "")) return false;
  CEffectFactoryCl& factory = *context.m_pEffectFactory;
  // The draw handlers are registered only once the links are set; a failure of either is reported
  // as the factory's, and the effect file is then not loaded.
  const bool bFactory =
      factory.SetLinks(context.m_pEffectSystem, context.m_pEffectSrcManager) && factory.RegisterDrawHandlers();
  if (!Logged(data, bFactory, "Effect Factory Initialize Failed.", "")) return false;
  LoadEffectData(context.m_pEffectSrcManager);
  return Logged(data, true, "", "Effect System Initialized.");
}

}  // namespace

bool RunFontSettingsStep(CTaskModeDataStartup& data) {
  if (!LoadFontSettings(data.m_FontDefs)) return Fail(data, u"フォント設定ロード失敗");
  CZorvAppCl* pApp = GetZorvApp();
  // A missing application object is reported with the same text as a font file that could not be
  // added.
  if (pApp == nullptr || !AddFontFiles(data.m_FontDefs, data.m_FontFiles, pApp->m_FontRefs))
    return Fail(data, u"フォント登録失敗");
  return true;
}

bool RunFontStep(CTaskModeDataStartup& data) {
  // Without an options object the texture size option falls back to 0. The game interface itself
  // must already exist here.
  const int32_t option =
      g_pGameInterface->m_pGameOption ? g_pGameInterface->m_pGameOption->GetInt(kOptFontTextureSize) : 0;
  if (!CreateUIFonts(g_pGameInterface->m_pGraphics, g_pGameInterface->m_pFontMan, data.m_FontDefs,
                     data.m_FontFiles, option))
    return Fail(data, u"フォント初期化に失敗しました。");
  return true;
}

bool RunSpriteResourceStep(CTaskModeDataStartup& data) {
  // Missing static data, a missing manager and a failed registration all end in the one failure
  // text below.
  CStaticGameDataCl* pStatic = g_pGameInterface->m_pStaticData;
  CCharaResManager* pManager = pStatic ? pStatic->GetCharaResManager() : nullptr;
  if (pManager == nullptr || !InitSpriteResources(*pManager))
    return Fail(data, u"スプライトリソース初期化に失敗しました。");
  return true;
}

// The order carries dependencies: the animated cursor is initialised before its shapes are
// registered and before the UI manager receives it. A missing context or interface returns false
// without storing or logging a text.
bool RunResourceLoads(CTaskModeDataStartup& data) {
  CGameContextCl* pContext = GetGameContext();
  if (pContext == nullptr || g_pGameInterface == nullptr) return false;
  qvk::CNFileSys* pFileSys = g_pGameInterface->m_pFileSys;
  qvk::CNPkdFileMap* pPkdMap = g_pGameInterface->m_pPkdFileMap;
  CImageBankMap* pBankMap = g_pGameInterface->m_pImageBankMap;
  const char* kCursorFailure = "Animation Cursor Manager Initialize Failed.";
  if (!pContext->m_pAnimCursor->Init(pFileSys, pPkdMap, pBankMap))
    return Logged(data, false, kCursorFailure, "");
  RegisterCursorAnims(*pContext->m_pAnimCursor);
  // Shares the cursor's failure text, so the log alone does not tell which of the two inits
  // failed.
  if (!pContext->m_pEmotionIcons->Init(pFileSys, pPkdMap, pBankMap))
    return Logged(data, false, kCursorFailure, "");
  if (!Logged(data, pContext->m_pUIManager->Init(pContext->m_pUISystem, pContext->m_pAnimCursor),
              "UI System Initialize Failed.", "UI System Initialized."))
    return false;
  if (!Logged(data, pContext->m_pStatusDraw->Init(), "DrawStatus System Initialize Failed.", "")) return false;
  if (!InitEffects(data, *pContext)) return false;
  if (!Logged(data, pContext->m_pCharaFieldEffect->Init(pFileSys, pPkdMap, pBankMap, kFieldEffectCapacity),
              "Field Effect Initialize Failed.", "CharaFieldEffect Initialized."))
    return false;
  // The palettes are loaded only after the faces have succeeded, so at most one failure text is
  // stored.
  return Logged(data, LoadFaces(*pContext), "Face Initialize Failed.", "CharaFace Initialized.") &&
         Logged(data, pContext->m_pFaceClut->Load(pFileSys, pPkdMap), "FacePalette Initialize Failed.",
                "FacePalette Initialized.");
}

void ShowStartupError(const CTaskModeDataStartup& data) {
  // Text from Fail takes precedence; the text kept by Logged is used only when there is none.
  const std::string& strReason = data.m_strError.empty() ? data.m_strFailure : data.m_strError;
  CZorvAppCl::PrintStartupFailure(qvk::NToWString(strReason));
  // The box blocks until it is dismissed, so the log line and the game error below come after the
  // user has closed it.
  MessageBoxA(nullptr, data.m_strError.c_str(), qvk::NToString(u"スタートアップエラー").c_str(), MB_ICONHAND);
  qvk::NLogPrintf(qvk::NGetGlobalLog(), "Error, %s", data.m_strError.c_str());  // the log ends the line
  // The error watch turns the stored error into its box and the end of the program.
  if (CGameContextCl* pContext = GetGameContext()) pContext->SetError(kStartupFailedError);
}
