/*
 * Keeps a row of animated buttons in step with a notice list. On each update Sync adds icons for
 * new kinds, removes those whose kind has gone and lays the rest out from the left. The strip
 * holds one image bank and one animation cache and hands both to its icons; without the cache no
 * icon is made. Clicks and draw requests of the icons come back to OnCommand, which opens a
 * window, tells the friend manager or draws the animation.
 */
#include "CGWInfoIcon.h"

#include "CGWInfoIconOne.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CInfoIconList.h"

#include "CFriendManagerCl.h"
#include "CGameContextCl.h"
#include "CGameInterfaceCl.h"
#include "CImageBankHandle.h"
#include "CImageBankMap.h"
#include "CSprAnimMap.h"

#include <DX9_CNDxGraphics.h>
#include <Gam_CNFileSys.h>

#include <algorithm>
#include <new>

namespace {

constexpr char kBankFile[] = "ui/image/info_icon.bnd";
constexpr uint32_t kIconStyle = 0x02000024;
constexpr uint32_t kIconExStyle = GWBS_EX_OWNSKIN;

CGWUIManager* UIManager() {
  CGameContextCl* context = GetGameContext();
  return context != nullptr ? context->m_pUIManager : nullptr;
}

}  // namespace

CGWInfoIcon::~CGWInfoIcon() {
  // The window goes down before the strip gives up the bank and the cache, which were handed to
  // its icons.
  if (IsCreated()) DestroyWindow();
  if (m_pBank != nullptr) m_pBank->Release();
  if (m_pCache != nullptr) m_pCache->Clear();
}

int CGWInfoIcon::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  const CGameInterfaceCl* game = g_pGameInterface;
  if (game != nullptr && game->m_pImageBankMap != nullptr && game->m_pFileSys != nullptr)
    game->m_pImageBankMap->Open(&m_pBank, game->m_pFileSys->GetFullPathString(kBankFile).c_str(), true, false,
                                false, true);
  m_pCache.reset(new (std::nothrow) CSprAnimMap);
  if (m_pCache == nullptr ||
      !m_pCache->Init(game != nullptr ? game->m_pFileSys : nullptr, game != nullptr ? game->m_pPkdFileMap : nullptr,
                      true, nullptr)) {
    // Without the cache the strip shows no icons.
    m_pCache.reset();
    return GW_RESULT_UNHANDLED;
  }
  return GW_RESULT_HANDLED;
}

CGWInfoIconOne* CGWInfoIcon::IconOf(uint32_t dwKind) const {
  for (CGWInfoIconOne* pIcon : m_Icons)
    if (pIcon->GetKind() == dwKind) return pIcon;
  return nullptr;
}

void CGWInfoIcon::AddIcon(uint32_t dwKind) {
  auto* pIcon = new (std::nothrow) CGWInfoIconOne;
  if (pIcon == nullptr) return;
  if (!pIcon->Create(GetUISystem(), u"infoone", 0, 0, kIconSize, kIconSize, kIconStyle, kIconExStyle, this, this,
                     0, 0, 0)) {
    // Only a failed Create needs this delete; a created icon deletes itself in PostNcDestroy.
    delete pIcon;
    return;
  }
  pIcon->EnableUpdate(true);
  // SetKind gives back one use of the bank on every path, so one is taken for it here and the
  // strip keeps its own.
  if (m_pBank != nullptr) m_pBank->AddRef();
  pIcon->SetKind(dwKind, m_pBank, m_pCache.get());
  m_Icons.push_back(pIcon);
}

int CGWInfoIcon::Sync(const CInfoIconList* pList) {
  if (pList == nullptr) return GW_RESULT_FAIL;
  for (uint32_t kind = 0; kind < CInfoIconList::kKindCount; ++kind)
    if (pList->Has(kind) && IconOf(kind) == nullptr && m_pCache != nullptr) AddIcon(kind);
  for (uint32_t kind = 0; kind < CInfoIconList::kKindCount; ++kind) {
    CGWInfoIconOne* pIcon = IconOf(kind);
    if (pIcon == nullptr || pList->Has(kind)) continue;
    // The icon leaves the list before its window is destroyed, because it deletes itself then and
    // the list would keep a dead pointer.
    m_Icons.erase(std::find(m_Icons.begin(), m_Icons.end(), pIcon));
    if (CGWUISystem* ui = GetUISystem())
      ui->DestroyWindowLater(pIcon);
    else
      pIcon->DestroyWindow();
  }
  int x = 0;
  // Only kinds that have an icon take up room: with kinds 1 and 4 present, they sit at x 0 and 16.
  for (uint32_t kind = 0; kind < CInfoIconList::kKindCount; ++kind) {
    if (CGWInfoIconOne* pIcon = IconOf(kind)) {
      pIcon->SetWindowPos(x, 0, 0, 0, GW_SWP_NOSIZE);
      x += kIconSize;
    }
  }
  return GW_RESULT_HANDLED;
}

int CGWInfoIcon::OnUpdate() {
  const CGWUIManager* manager = UIManager();
  return Sync(manager != nullptr ? manager->GetInfoIconMan() : nullptr);
}

void CGWInfoIcon::OpenWindowOf(uint32_t dwKind) {
  CGWUIManager* manager = UIManager();
  // A window number of 0 means that the kind has no window to open, and the click does nothing.
  const uint32_t dwWindow = CInfoIconList::WindowOf(dwKind);
  CGWBase* pWnd = manager != nullptr && dwWindow != 0 ? manager->GetPlayWindow(dwWindow) : nullptr;
  if (pWnd == nullptr) return;
  pWnd->ShowWindow(GW_SW_NORMAL);
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound6();
}

int CGWInfoIcon::OnCommand(uint32_t code, uintptr_t a, uintptr_t, uintptr_t, CGWBase* sender) {
  auto* pIcon = dynamic_cast<CGWInfoIconOne*>(sender);
  // An icon taken out of the list may still send commands until its delayed destruction; those are
  // ignored.
  if (pIcon == nullptr || std::find(m_Icons.begin(), m_Icons.end(), pIcon) == m_Icons.end())
    return GW_RESULT_HANDLED;
  if (code == GWBN_CLICKED && pIcon->GetKind() == CInfoIconList::kFriend) {
    CGameContextCl* pGame = GetGameContext();
    if (pGame != nullptr && pGame->m_pFriends != nullptr) pGame->m_pFriends->OnInfoIconClick();
  } else if (code == GWBN_CLICKED) {
    OpenWindowOf(pIcon->GetKind());
  } else if (code == GWBN_OWNERDRAW && pIcon->GetAnim() != nullptr) {
    auto* ctx = reinterpret_cast<CGWDrawContext*>(a);
    const RECT& rc = pIcon->WindowRect();
    // Half of the 16 pixel icon is added so that the position is its centre: a corner at (100, 40)
    // gives (108, 48).
    const float pos[3] = {float(rc.left + 8), float(rc.top + 8), 1.0f};
    const float scale[2] = {1.0f, 1.0f};
    if (ctx != nullptr) pIcon->GetAnim()->Draw(ctx->GetD3DDevice(), pos, scale, 0xFFFFFFFF, 0, 0);
  }
  return GW_RESULT_HANDLED;
}
