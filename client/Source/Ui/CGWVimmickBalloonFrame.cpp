/*
 * Fills a speech bubble from a list of layout items, stacked from top to bottom in list order. One
 * pool of child controls is made at creation and reused: Reset empties the list, SetLayout sets
 * the widths and completes m_Items, SetText and AddSelect wrap to those widths, and Arrange turns
 * the measured heights into positions and the height of the frame. Another order would wrap text
 * to an old width or stack items by old heights. SetAnime places its control by itself, outside
 * the list.
 */
#include "CGWVimmickBalloonFrame.h"

#include "CGWButtonCtrl.h"
#include "CGWCheckBoxCtrl.h"
#include "CGWVMBAnimation.h"
#include "CGWVMBFImage.h"
#include "CGWVMBFPageWnd.h"
#include "CGWVMBFPushButton.h"
#include "CGWVMBFSelectMenu.h"
#include "CGWVMBFText.h"
#include "CGameInterfaceCl.h"
#include "CImageBankMap.h"
#include "CSprAnimMap.h"
#include "Guide/VimmickKeywords.h"

#include <DX9_CNDxGraphics.h>
#include <Bas_GNStr.h>
#include <Gam_CNFileSys.h>

#include <algorithm>

namespace {

constexpr int32_t kDefaultWidth = 320;
constexpr int32_t kDefaultHeight = 48;
constexpr int32_t kTop = 16;
constexpr int kButtonW = 78;
constexpr int kButtonH = 24;
constexpr char kButtonImage[] = "ui/image/ui_003.tga";
constexpr RECT kMinimizeUp{128, 272, 144, 288};
constexpr RECT kMinimizeDown{128, 288, 144, 304};

const std::vector<int32_t> kTextItems{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
const std::vector<int32_t> kButtonItems{kItemBtnNext, kItemBtnBack, kItemBtnRetry, kItemBtnOk, kItemBtnRetryOk,
                                        kItemBtnBackNext};
const std::vector<int32_t> kAnimeItems{27, 28, 29, 30, 31};

bool In(const std::vector<int32_t>& group, int32_t item) {
  return std::find(group.begin(), group.end(), item) != group.end();
}

// Null both for an index out of range and for a slot whose control could not be created.
template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& controls, int32_t nIndex) {
  return nIndex >= 0 && size_t(nIndex) < controls.size() ? controls[size_t(nIndex)].get() : nullptr;
}

// A control made and created, or null.
template <typename T>
std::unique_ptr<T> Made(std::unique_ptr<T> wnd, CGWUISystem* ui, const char16_t* name, int x, int y, int w, int h,
                        uint32_t style, uint32_t exStyle, CGWBase* parent, CGWBase* owner, uint32_t id) {
  if (!wnd->Create(ui, name, x, y, w, h, style, exStyle, parent, owner, id, 0, 0)) return nullptr;
  return wnd;
}

std::u16string Numbered(const char16_t* format, int n) {
  char16_t name[64];
  qvk::NSPrintfW(name, 64, format, n);
  return name;
}

}  // namespace

CGWVimmickBalloonFrame::CGWVimmickBalloonFrame(CImageBankMap* pBankMap, uint32_t dwFontId)
    : m_dwFontId(dwFontId), m_pBankMap(pBankMap) {
  SetFontID(dwFontId);
}

CGWVimmickBalloonFrame::~CGWVimmickBalloonFrame() {
  if (IsCreated()) DestroyWindow();
  if (m_pAnimCache != nullptr) m_pAnimCache->Clear();
}

// Creation succeeds even when a child could not be made; its slot stays null and later code tests
// for that. Without a game object the animation cache is set up with null file sources.
int CGWVimmickBalloonFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWBase::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  m_Bubble.Init();
  m_pAnimCache = std::make_unique<CSprAnimMap>();
  const CGameInterfaceCl* game = g_pGameInterface;
  m_pAnimCache->Init(game != nullptr ? game->m_pFileSys : nullptr, game != nullptr ? game->m_pPkdFileMap : nullptr,
                     true, nullptr);
  CreateControls();
  return GW_RESULT_HANDLED;
}

// The children have this frame as parent but the frame's owner as their owner, so a menu choice,
// for one, is posted straight to that owner. The numbered controls start with size 0. A failed one
// is still pushed as null, so that index n keeps matching the base id plus n.
bool CGWVimmickBalloonFrame::CreateControls() {
  CGWUISystem* ui = GetUISystem();
  CGWBase* owner = GetOwner();
  RECT client;
  GetClientRect(&client);
  m_pPageWnd = Made(std::make_unique<CGWVMBFPageWnd>(), ui, u"CGWVMBFPageWnd", 0, 0, 60, 16, 4, 0, this, owner,
                    kPageWndId);
  if (m_pPageWnd != nullptr) m_pPageWnd->SetFontID(m_dwFontId);
  auto minimize = std::make_unique<CGWVMBFPushButton>(kButtonImage, kMinimizeUp, kButtonImage, kMinimizeDown);
  minimize->SetFontID(m_dwFontId);
  m_pMinimize = Made(std::move(minimize), ui, u"CGWVBFPushBtn(Close)", client.right - 32, 16, 16, 16, 36, 0, this,
                     owner, kMinimizeId);
  for (int n = 0; n < kControls; ++n)
    m_Buttons.push_back(Made(std::make_unique<CGWButtonCtrl>(), ui,
                             Numbered(u"PushButton%d(VimmickBalloonFrame)", n).c_str(), 0, 0, 0, 0, 4, 0, this,
                             owner, kButtonId + n));
  for (int n = 0; n < kControls; ++n)
    m_Checks.push_back(Made(std::make_unique<CGWCheckBoxCtrl>(), ui,
                            Numbered(u"CheckBox%d(VimmickBalloonFrame)", n).c_str(), 0, 0, 0, 0, 4, 256, this,
                            owner, kCheckId + n));
  m_pMenu = Made(std::make_unique<CGWVMBFSelectMenu>(), ui, u"SelectMenu(VimmickBalloonFrame)", 0, 0, 200, 200, 4,
                 256, this, owner, kMenuId);
  for (int n = 0; n < kControls; ++n)
    m_Images.push_back(Made(std::make_unique<CGWVMBFImage>(), ui,
                            Numbered(u"Image%d(VimmickBalloonFrame)", n).c_str(), 0, 0, 0, 0, 4, 256, this, owner,
                            kImageId + n));
  for (int n = 0; n < kControls; ++n)
    m_Animes.push_back(Made(std::make_unique<CGWVMBAnimation>(), ui,
                            Numbered(u"Anime%d(VimmickBalloonFrame)", n).c_str(), 0, 0, 0, 0, 4, 256, this, owner,
                            kAnimeId + n));
  for (int n = 0; n < kControls; ++n)
    m_Texts.push_back(Made(std::make_unique<CGWVMBFText>(), ui, Numbered(u"Text%d(VimmickBalloonFrame)", n).c_str(),
                           0, 0, 0, 0, 4, 256, this, owner, kTextId + n));
  return true;
}

CGWVMBFText* CGWVimmickBalloonFrame::Text(int32_t nIndex) const {
  return At(m_Texts, nIndex);
}

CVimmickTextManager* CGWVimmickBalloonFrame::GetTextManager(int32_t nIndex) const {
  CGWVMBFText* text = Text(nIndex);
  return text != nullptr ? &text->Manager() : nullptr;
}

CGWButtonCtrl* CGWVimmickBalloonFrame::GetButton(int32_t nIndex) const {
  return At(m_Buttons, nIndex);
}

// With bMove false the control is shown but keeps its place and size, as in kLayoutArea. With
// bSize false it moves but keeps its size, as the page indicator, the minimise button and the menu
// do.
void CGWVimmickBalloonFrame::Place(CGWBase* pWnd, int x, int y, int w, int h, bool bSize, bool bMove) {
  if (pWnd == nullptr) return;
  pWnd->ShowWindow(GW_SW_NORMAL);
  if (!bMove) return;
  pWnd->SetWindowPos(x, y, 0, 0, GW_SWP_NOSIZE);
  if (bSize) pWnd->SetSize(w, h);
}

void CGWVimmickBalloonFrame::Reset() {
  auto hide = [](CGWBase* w) {
    if (w == nullptr) return;
    w->SetWindowPos(0, 0, 0, 0, GW_SWP_NOSIZE);
    w->SetSize(0, 0);
    w->ShowWindow(GW_SW_HIDE);
  };
  for (auto& t : m_Texts)
    if (t != nullptr) {
      t->Manager().Clear();
      t->SetReveal(false);
      hide(t.get());
    }
  for (auto& b : m_Buttons)
    if (b != nullptr) {
      b->SetCaption(u"");
      hide(b.get());
    }
  if (m_pMenu != nullptr) {
    m_pMenu->ClearChoices();
    hide(m_pMenu.get());
  }
  for (auto& i : m_Images)
    if (i != nullptr) {
      i->ClearImage();
      hide(i.get());
    }
  for (auto& a : m_Animes)
    if (a != nullptr) {
      a->ClearPlayer();
      hide(a.get());
    }
  CGWBase::ShowWindow(GW_SW_HIDE);
  m_nPage = m_nPageCount = 0;
  // The page indicator and the minimise button are hidden without going to size 0, because Arrange
  // moves them but does not size them again.
  if (m_pPageWnd != nullptr) m_pPageWnd->ShowWindow(GW_SW_HIDE);
  if (m_pMinimize != nullptr) m_pMinimize->ShowWindow(GW_SW_HIDE);
  m_bMinimised = false;
  m_nLayoutKind = 0;
  m_Items.clear();
}

// The height counts only with a width of 1 or more: 0 by 200 becomes 320 by 48, and 400 by 0
// becomes 400 by 48. kLayout4 and kLayoutCheckOnly ignore both.
void CGWVimmickBalloonFrame::SetLayout(int32_t nKind, int32_t nWidth, int32_t nHeight) {
  int32_t w = nWidth >= 1 ? nWidth : kDefaultWidth;
  int32_t h = nWidth >= 1 ? (nHeight < 1 ? kDefaultHeight : nHeight) : kDefaultHeight;
  if (nKind == kLayout4) {
    w = 160;
    h = 48;
  } else if (nKind == kLayoutCheckOnly) {
    w = h = 0;
  }
  SetSize(w, h);
  // The menu and the texts get the frame's width less 32, so 288 of 320, which leaves 16 on each
  // side. They need it before choices or text are added, as both wrap to the width they have then.
  // The menu's height is cut to the frame's here, and AddChoice sets it anew.
  if (m_pMenu != nullptr) {
    RECT menu;
    m_pMenu->GetClientRect(&menu);
    m_pMenu->SetSize(w - 32, std::min<int32_t>(menu.bottom, h));
  }
  ApplyPreset(nKind);
  for (auto& t : m_Texts)
    if (t != nullptr) {
      t->SetWindowPos(0, 0, 0, 0, GW_SWP_NOSIZE);
      t->SetSize(w - 32, 0);
    }
  m_nLayoutKind = nKind;
}

// Items already in the list stay first and take precedence: a preset fills in only what is
// missing, so a text item added earlier replaces the preset's own. Blanks are appended whatever is
// there. The order of the calls is the order on screen.
void CGWVimmickBalloonFrame::ApplyPreset(int32_t nKind) {
  const bool bButton = HasItemIn(kButtonItems);
  switch (nKind) {
    case kLayoutDebug:
      AddLayoutItem(kItemText1 + 1);
      AddIfMissing(kItemMenu);
      Append(kItemBlank8);
      AddIfMissing(kItemBtnClose);
      break;
    case kLayoutDebugCheckFunc:
      AddLayoutItem(kItemText);
      Append(kItemBlank8);
      if (!bButton) Append(kItemBtnBackNext);
      break;
    case kLayout1:
    case kLayout2:
      AddIfMissing(kItemPage);
      AddIfMissing(kItemMinimize);
      Append(kItemBlank4);
      AddIfMissing(kItemImage);
      Append(kItemBlank8);
      if (!HasItemIn(kTextItems)) Append(kItemText6);
      Append(kItemBlank8);
      if (!HasItemIn(kButtonItems)) Append(nKind == kLayout1 ? kItemBtnBackNext : kItemBtnRetryOk);
      break;
    case kLayout3:
      AddLayoutItem(kItemText);
      Append(kItemBlank8);
      if (!bButton) Append(kItemBtnOk);
      break;
    case kLayout4:
      AddLayoutItem(kItemText);
      Append(kItemBlank16);
      AddIfMissing(kItemMenu);
      break;
    case kLayout5:
      AddIfMissing(kItemPage);
      AddIfMissing(kItemMinimize);
      Append(kItemBlank4);
      AddIfMissing(kItemImage);
      Append(kItemBlank8);
      AddLayoutItem(kItemText6);
      Append(kItemBlank8);
      AddLayoutItem(kItemBtnOk);
      break;
    default:
      break;
  }
}

bool CGWVimmickBalloonFrame::HasItemIn(const std::vector<int32_t>& group) const {
  return std::any_of(m_Items.begin(), m_Items.end(), [&](int32_t item) { return In(group, item); });
}

void CGWVimmickBalloonFrame::AddIfMissing(int32_t nItem) {
  if (!In(m_Items, nItem)) Append(nItem);
}

// Blanks may repeat, a group takes only its first member, and other items go in once. With
// kItemBtnOk listed, kItemBtnNext is dropped: Arrange uses button 0 for both, so a second one
// would move and rename the button the first had placed.
void CGWVimmickBalloonFrame::AddLayoutItem(int32_t nItem) {
  if (nItem >= kItemBlank4 && nItem <= kItemBlank32) {
    Append(nItem);
    return;
  }
  for (const auto* group : {&kTextItems, &kButtonItems, &kAnimeItems})
    if (In(*group, nItem)) {
      if (!HasItemIn(*group)) Append(nItem);
      return;
    }
  AddIfMissing(nItem);
}

void CGWVimmickBalloonFrame::SetPageInfo(int32_t nPage, int32_t nCount) {
  m_nPage = nPage;
  m_nPageCount = nCount;
}

bool CGWVimmickBalloonFrame::SetText(int32_t nIndex, const std::u16string& text) {
  CGWVMBFText* control = Text(nIndex);
  if (control == nullptr) return false;
  RECT rc;
  control->GetWindowRect(&rc);
  CVimmickTextManager& manager = control->Manager();
  manager.SetWrapWidth(rc.right - rc.left);
  manager.SetLineHeight(16);
  manager.SetLineBoxHeight(16);
  manager.Parse(text.c_str());
  return true;
}

bool CGWVimmickBalloonFrame::AddSelect(const std::u16string& text) {
  if (m_pMenu == nullptr) return false;
  if (m_pMenu->AddChoice(text)) return true;
  m_pMenu->ClearChoices();
  m_pMenu->ShowWindow(GW_SW_HIDE);
  return false;
}

bool CGWVimmickBalloonFrame::SetImage(int32_t nIndex, const std::string& name, const RECT& src) {
  CGWVMBFImage* image = At(m_Images, nIndex);
  if (image == nullptr) return false;
  image->SetImage(name, src);
  return true;
}

bool CGWVimmickBalloonFrame::SetAnime(int32_t nIndex, const std::string& anim, const std::string& bank,
                                      const RECT& place) {
  CGWVMBAnimation* control = At(m_Animes, nIndex);
  if (control == nullptr) return false;
  CSprAnimData* pData = nullptr;
  CImageBankHandle* pBank = nullptr;
  if (m_pAnimCache != nullptr && !anim.empty()) m_pAnimCache->Get(&pData, anim.c_str(), nullptr, true);
  const CGameInterfaceCl* game = g_pGameInterface;
  if (m_pBankMap != nullptr && game != nullptr && game->m_pFileSys != nullptr && !bank.empty())
    m_pBankMap->Open(&pBank, game->m_pFileSys->GetFullPathString(bank.c_str()).c_str(), true, false, false, true);
  // SetPlayer takes over both uses, also when it refuses because one pointer is null, so nothing
  // is released here. An empty name leaves its pointer null and ends with no player, even if the
  // control had one before.
  if (!control->SetPlayer(pData, pBank)) return false;
  control->ShowWindow(GW_SW_NORMAL);
  control->SetWindowPos(place.left, place.top, 0, 0, GW_SWP_NOSIZE);
  control->SetSize(place.right - place.left, place.bottom - place.top);
  return true;
}

// y walks down from 16, each item adds its height, and 16 more close the frame. In kLayout3 with
// its preset items, a text 40 high gives 16 + 40 + 8 + 24 + 16 = 104, which is the textH + 64 set
// up front. kLayoutArea keeps places and sizes but still sets captions and the page text.
void CGWVimmickBalloonFrame::Arrange() {
  RECT client;
  GetClientRect(&client);
  const int W = client.right;
  const bool bMove = m_nLayoutKind != kLayoutArea;
  bool bAutoSize = bMove;
  CGWVMBFText* first = Text(0);
  const int textW = first != nullptr ? first->Manager().GetWidth() : 0;
  const int textH = first != nullptr ? first->Manager().GetHeight() : 0;
  if (m_nLayoutKind == kLayout3 && In(m_Items, kItemText)) {
    if (first != nullptr) first->SetSize(W, textH);
    SetSize(W, textH + 64);
    bAutoSize = false;
  }
  static const char16_t* const kCaptions[] = {u"次へ", u"戻る", u"もう一度", u"ＯＫ", u"閉じる"};
  static const int kBlanks[] = {4, 8, 16, 24, 32};
  int y = kTop;
  for (int32_t item : m_Items) {
    // y does not move on, so that the minimise button can share this row; that item adds the 16.
    if (item == kItemPage) {
      if (m_pPageWnd != nullptr) m_pPageWnd->SetPage(m_nPage, m_nPageCount);
      Place(m_pPageWnd.get(), W / 2 - 30, y, 0, 0, false, bMove);
    } else if (item == kItemMinimize) {
      Place(m_pMinimize.get(), W - 32, y, 0, 0, false, bMove);
      y += 16;
    } else if (item == kItemImage) {
      Place(At(m_Images, 0), 16, y, 288, 144, true, bMove);
      y += 144;
    } else if (item == kItemText) {
      Place(first, 16, y, textW, textH, true, bMove);
      y += textH;
    } else if (item >= kItemText1 && item <= kItemText10) {
      // A fixed number of lines, whatever the text needs: kItemText1 + 2 gives 48 pixels.
      // kItemText takes the measured size instead.
      const int h = 16 * (item - kItemText1 + 1);
      Place(first, 16, y, W - 32, h, true, bMove);
      y += h;
    } else if (item == kItemMenu) {
      Place(m_pMenu.get(), 16, y, 0, 0, false, bMove);
      if (m_pMenu != nullptr) {
        RECT menu;
        m_pMenu->GetClientRect(&menu);
        y += menu.bottom;
      }
    } else if (item >= kItemBtnNext && item <= kItemBtnClose) {
      // A single button is button 0, on the right: at width 320 it spans 210 to 288, 32 from the
      // edge. The caption index needs the items from kItemBtnNext to kItemBtnClose to keep the
      // order of kCaptions.
      if (CGWButtonCtrl* b = GetButton(0)) {
        if (bMove) {
          b->SetWindowPos(W - 110, y, 0, 0, GW_SWP_NOSIZE);
          b->SetSize(kButtonW, kButtonH);
        }
        b->SetCaption(kCaptions[item - kItemBtnNext]);
      }
      y += kButtonH;
    } else if (item == kItemBtnRetryOk || item == kItemBtnBackNext) {
      // In a pair button 0 is the left one, from 32 to 110, and button 1 the right one. The next
      // action is thus button 1 here but button 0 when it stands alone, so the control id does not
      // tell the action.
      const bool bRetry = item == kItemBtnRetryOk;
      const char16_t* captions[] = {bRetry ? u"いいえ" : u"戻る", bRetry ? u"はい" : u"次へ"};
      const int xs[] = {32, W - 110};
      for (int n = 0; n < 2; ++n)
        if (CGWButtonCtrl* b = GetButton(n)) {
          if (bMove) {
            b->SetWindowPos(xs[n], y, 0, 0, GW_SWP_NOSIZE);
            b->SetSize(kButtonW, kButtonH);
          }
          b->SetCaption(captions[n]);
        }
      y += kButtonH;
    } else if (item >= kItemBlank4 && item <= kItemBlank32) {
      y += kBlanks[item - kItemBlank4];
    }
  }
  if (bAutoSize) {
    SetSize(W, y + 16);
    if (m_pMenu != nullptr) {
      RECT menu;
      m_pMenu->GetClientRect(&menu);
      m_pMenu->SetSize(W - 32, std::min<int>(menu.bottom, y + 16));
    }
  }
  CGWBase::ShowWindow(GW_SW_NORMAL);
}

int CGWVimmickBalloonFrame::OnUpdate() {
  // Texts appear one after the other: the loop stops at the first visible text with pieces left,
  // so while text 0 shows 4 of 10 pieces, text 1 is not switched on. The reveal stays on until
  // Reset.
  if (GetStyle() & GWS_VISIBLE) {
    for (auto& t : m_Texts) {
      if (t == nullptr || !(t->GetStyle() & GWS_VISIBLE)) continue;
      t->SetReveal(true);
      if (t->Manager().GetRevealed() < t->Manager().GetPieceCount()) break;
    }
  }
  m_Bubble.Update();
  return CGWBase::OnUpdate();
}

int CGWVimmickBalloonFrame::DrawNonClient(CGWDrawContext* ctx, uint32_t word) {
  const int result = CGWBase::DrawNonClient(ctx, word);
  if (ctx == nullptr) return result;
  const RECT& c = ClientRectScreen();
  const LONG h = c.bottom - c.top;
  // When minimised, the bubble is drawn 48 high while the window keeps its size. The third
  // argument below still follows the full height: 300 gives 190, and 126 or less gives 16.
  const RECT bubble{c.left, c.top, c.right, m_bMinimised ? c.top + 48 : c.bottom};
  m_Bubble.DrawFrameEx(ctx->GetD3DDevice(), bubble, std::max<LONG>(16, h - 110), 1);
  return result;
}

// Minimise and maximise only flip the flag that DrawNonClient reads. Hiding and showing leave it
// alone, so a minimised balloon comes back minimised unless Reset ran in between.
void CGWVimmickBalloonFrame::ShowWindow(int state) {
  if (state == GW_SW_MINIMIZE) {
    m_bMinimised = true;
  } else if (state == GW_SW_MAXIMIZE) {
    m_bMinimised = false;
  } else {
    CGWBase::ShowWindow(state);
  }
}
