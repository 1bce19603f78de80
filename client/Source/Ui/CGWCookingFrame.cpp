/*
 * Builds the cooking window and turns the notifications of its controls into list updates and
 * requests. Recipes of the current m_nCategory are copied from the player's recipe list into
 * m_RecipeView; the recipe selected there decides what m_IngredientView shows and whether the cook
 * button is enabled. The steps therefore run in that order: rebuild the list, set the selection,
 * show the ingredients, update the button. Ingredients whose definitions are not loaded yet wait
 * in m_PendingItemIds, and OnDraw completes their cells later. m_bCooking blocks a second request
 * until EndCooking, and m_bDeleteMode goes with swapping the cook button for the delete and cancel
 * pair.
 */
#include "CGWCookingFrame.h"

#include "CGWModelessMsgBox.h"
#include "CGWUIManager.h"
#include "CGWShopFrame.h"
#include "CGWUISystem.h"

#include "CActorCl.h"
#include "CCookingListCl.h"
#include "CGameContextCl.h"
#include "CItemListCl.h"
#include "CItemSrcParamCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CUIRequestCl.h"
#include "Craft/CookingRules.h"
#include "GsRecvCommon.h"
#include "ItemMarkIcons.h"
#include "NetRequestSenders.h"
#include "t_CookingRecipe.h"

#include <memory>

namespace {

constexpr uint32_t kBlack = 0xFF000000;
// Each value is the recipe type its tab lists, not the tab's index: tab 1 holds type 2. Code that
// goes from a tab to m_nCategory must pass through GetTabData.
constexpr uint32_t kTabData[] = {0, 2};
constexpr uint32_t kRightButton = 2;
// The item information's source for what the cooking window shows.
constexpr int32_t kInfoSource = 0x80000;
constexpr uint32_t kBoxOk = 1, kBoxCancel = 2;
constexpr uint32_t kOkCancel = 531;
constexpr int32_t kNoCount = -1;

// The list stays owned by the manager set. Callers fetch the pointer anew on each use and check it
// for null.
CCookingListCl* OwnRecipes() {
  CMyCharaManagerSetCl* set = GetMyCharaManagers();
  return set != nullptr ? set->m_pRecipes.get() : nullptr;
}

const CItemListCl* OwnItems() {
  const CActorCl* own = GsOwnActor();
  return own != nullptr ? own->m_pItems.get() : nullptr;
}

CItemSrcParamCl* ItemDefinitions() {
  CGameContextCl* game = GsGame();
  return game != nullptr ? game->m_pItemSrcParam : nullptr;
}

}  // namespace

// m_bCreated is set only after every control exists; until then OnTabChanged records the category
// but leaves the lists alone.
int CGWCookingFrame::OnCreate(const CGWCreateParams* params) {
  if (CGWLayoutFrame::OnCreate(params) == GW_RESULT_FAIL) return GW_RESULT_FAIL;
  if (!CreateControls()) return GW_RESULT_FAIL;
  m_bCreated = 1;
  return GW_RESULT_HANDLED;
}

bool CGWCookingFrame::CreateControls() {
  CGWUISystem* ui = GetUISystem();
  RECT client;
  GetClientRect(&client);
  const int W = client.right - client.left, H = client.bottom - client.top;
  if (!m_CategoryTab.Create(ui, nullptr, 8, 0, W - 16, H, 0x24, 0, this, this, kTabId, 0, 0)) return false;
  m_CategoryTab.SetMinTabWidth(32);
  m_CategoryTab.SetTabSize(SIZE{64, 24});
  const char16_t* kCaptions[] = {u"オルヴァンデ料理", u"やみなべ"};
  for (int i = 0; i < 2; ++i) {
    CGWTabInfo tab;
    tab.caption = kCaptions[i];
    tab.data = kTabData[i];
    m_CategoryTab.AddTab(i, tab);
  }
  m_CategoryTab.SetCurTab(0);
  m_nCategory = 0;
  // Until this is set, OnTabChanged ignores tab clicks.
  m_bTabsBuilt = 1;
  RECT P;
  m_CategoryTab.GetPageRect(true, &P);
  const int pw = P.right - P.left, ph = P.bottom - P.top;
  CGWBase* tab = &m_CategoryTab;
  // The chain stops at the first control that fails, and the false result makes OnCreate fail as a
  // whole.
  bool ok = m_RecipeLabel.Create(ui, u"レシピ", P.left, P.top, 208, 22, 0x10000024, 0x60000, tab, this, 0, 0, 0);
  ok = ok && m_RecipeFrame.Create(ui, nullptr, P.left, P.top + 22, 208, 144, 0x10000024, 0, tab, this, 0, 0, 0);
  ok = ok && m_RecipeView.Create(ui, nullptr, P.left + 1, P.top + 22, 206, 143, 0x24, 0, tab, this, kRecipeViewId,
                                 0, 0);
  ok = ok && m_IngredientLabel.Create(ui, u"食材", 224, P.top, pw - 224, 22, 0x10000024, 0x60000, tab, this, 0,
                                      0, 0);
  ok = ok && m_IngredientFrame.Create(ui, nullptr, 224, P.top + 22, pw - 224, ph - 94, 0x10000024, 0, tab, this,
                                      0, 0, 0);
  // The view lies one pixel inside its white frame on every side: the frame starts at x 224 with
  // width pw - 224, the view at 225 with width pw - 226.
  ok = ok && m_IngredientView.Create(ui, nullptr, 225, P.top + 23, pw - 226, ph - 96, 0x8008024, 0x60000, tab,
                                     this, kIngredientViewId, 0, 0);
  // The button is the right end of a centred group 330 wide (218 + 112). With pw = 430 it starts
  // at 50 + 218 = 268 and ends at 380, 50 short of the page width.
  ok = ok && m_CookBtn.Create(ui, u"料理をする", (pw - 330) / 2 + 218, P.bottom - 40, 112, 24, 0x24, 0, tab,
                              this, kCookId, 0, 0);
  // Delete covers 62 to 38 above the page bottom and cancel 32 to 8, while the cook button covers
  // 40 to 16. They overlap, so ShowModeButtons must never show the pair together with the cook
  // button.
  ok = ok && m_DeleteBtn.Create(ui, u"削除", (pw - 295) / 2 + 218, P.bottom - 62, 80, 24, 0x4, 0, tab, this,
                                kDeleteId, 0, 0);
  ok = ok && m_CancelBtn.Create(ui, u"キャンセル", (pw - 295) / 2 + 218, P.bottom - 32, 80, 24, 0x4, 0, tab,
                                this, kCancelId, 0, 0);
  if (!ok) return false;
  m_RecipeLabel.SetTextColor(kBlack);
  m_IngredientLabel.SetTextColor(kBlack);
  const SIZE cell{38, 38}, item{36, 36}, icon{32, 32};
  m_IngredientView.SetCellSize(&cell);
  m_IngredientView.SetItemSize(&item);
  m_IngredientView.SetIconSize(&icon);
  m_IngredientView.m_nCountFont = 13;
  m_IngredientView.SetViewMode(1);
  m_IngredientView.m_dwSelectColor = 0;
  m_CookBtn.EnableWindow(false);
  return true;
}

void CGWCookingFrame::Refresh() {
  RebuildRecipeList();
  ShowIngredients();
  UpdateCookButton();
}

// Answers both the button state and the last check in Cook. Missing player data, a request in
// progress, a walk block, an item restriction or a visible shop window refuses cooking before the
// recipe is even looked up; an unknown id is refused too, and the materials are tested last.
bool CGWCookingFrame::CanCook(uint32_t recipeId) const {
  const CCookingListCl* recipes = OwnRecipes();
  const CItemListCl* items = OwnItems();
  const CMyCharaDataCl* data = GsOwnCharaData();
  if (recipes == nullptr || items == nullptr || data == nullptr || m_bCooking != 0) return false;
  if (data->m_byWalkBlocked != 0 || IsOwnItemOpRestricted()) return false;
  CGameContextCl* game = GsGame();
  const CGWShopFrame* shop = game != nullptr && game->m_pUIManager != nullptr ? game->m_pUIManager->GetShopFrm()
                                                                               : nullptr;
  if (shop != nullptr && shop->IsWindowVisible(false)) return false;
  const t_CookingRecipe* recipe = recipes->Find(recipeId);
  return recipe != nullptr && HasCookingMaterials(*recipe, *items);
}

void CGWCookingFrame::UpdateCookButton() {
  m_CookBtn.EnableWindow(CanCook(m_RecipeView.GetSelectedId()));
}

// Refills the view from the player's list, keeping only recipes of m_nCategory. The selection is
// carried over by index, not by recipe id, so a caller that changes the category or wants a
// certain recipe must select again afterwards. If index 4 was selected and only four entries
// remain, nothing is selected.
void CGWCookingFrame::RebuildRecipeList() {
  // Selection and scroll position must be read first, because deleting the entries discards the
  // selection flags and the rows.
  const int selected = m_RecipeView.GetSelectedIndex();
  const int scroll = m_RecipeView.HasScrollBar(1) ? m_RecipeView.GetScrollPos(1) : 0;
  m_RecipeView.DeleteAllRecipes();
  if (const CCookingListCl* recipes = OwnRecipes()) {
    for (int i = 0; const t_CookingRecipe* recipe = recipes->GetAt(i); ++i)
      if (static_cast<int32_t>(recipe->m_dwType) == m_nCategory)
        m_RecipeView.AddRecipe(static_cast<int32_t>(recipe->m_dwType), recipe->m_dwId, recipe->m_dwIconIndex,
                               recipe->m_Name.c_str(), recipe->GetGrade());
  }
  m_RecipeView.SelectIndex(selected);
  // The scroll position goes back only after all entries are in, when the scroll range fits the
  // new list.
  if (m_RecipeView.HasScrollBar(1)) m_RecipeView.SetScrollPos(1, scroll);
}

// The view is emptied before anything is checked, so having no selected recipe leaves it blank
// rather than showing the previous ingredients.
void CGWCookingFrame::ShowIngredients() {
  m_IngredientView.DeleteAllItems();
  const CItemListCl* items = OwnItems();
  const CCookingListCl* recipes = OwnRecipes();
  const t_CookingRecipe* recipe = recipes != nullptr ? recipes->Find(m_RecipeView.GetSelectedId()) : nullptr;
  if (items == nullptr || recipe == nullptr) return;
  m_IngredientView.SetMaxItemCount(static_cast<int>(recipe->m_dwIngredientCount));
  CItemSrcParamCl* definitions = ItemDefinitions();
  for (uint32_t id : recipe->m_adwIngredients) {
    // Zero marks an unused ingredient slot.
    if (id == 0) continue;
    int32_t count = 0;
    uint32_t iconIndex = 0;
    std::u16string name;
    // Types 0 and 1 name real items, so the carried amount, icon and name are looked up. Type 2
    // shows one fixed category icon without a name or count. Another type would keep the defaults:
    // count 0, icon 0 and an empty name.
    if (recipe->m_dwType == 0 || recipe->m_dwType == 1) {
      count = CountCarried(*items, id);
      const t_ItemSrcParam* definition = definitions != nullptr ? definitions->Find(id) : nullptr;
      if (definition != nullptr) {
        iconIndex = definition->m_BaseItem.Base().m_dwIconIndex;
        name = definition->m_BaseItem.DisplayName();
      } else if (definitions != nullptr) {
        // The cell is still inserted below, with icon 0 and no name; OnDraw fills both in once
        // Find returns the definition.
        definitions->Require(id);
        m_PendingItemIds.insert(id);
      }
    } else if (recipe->m_dwType == 2) {
      count = kNoCount;
      iconIndex = GetCategoryIconIndex(15, 10);
    }
    // The id is stored as the cell's first data value. OnDraw finds cells by it, and OnRightPress
    // reads it back as data[0].
    m_IngredientView.InsertItem(-1, 1, iconIndex, 0, name.c_str(), count, id, 0);
  }
}

// Checks the pending ids on every draw, before the base class draws. An id leaves the set as soon
// as its definition is found, even if the recipe has changed and no cell shows it any more.
int CGWCookingFrame::OnDraw(CGWDrawContext* ctx, uint32_t value) {
  const CItemSrcParamCl* definitions = ItemDefinitions();
  for (auto it = m_PendingItemIds.begin(); definitions != nullptr && it != m_PendingItemIds.end();) {
    const t_ItemSrcParam* definition = definitions->Find(*it);
    if (definition == nullptr) {
      ++it;
      continue;
    }
    // The search resumes after the last hit because the same ingredient may fill several cells.
    for (int i = m_IngredientView.FindItemByData(*it, 0, -1); i >= 0;
         i = m_IngredientView.FindItemByData(*it, 0, i)) {
      CGWIconViewItem* item = m_IngredientView.GetItem(i);
      item->iconId = definition->m_BaseItem.Base().m_dwIconIndex;
      item->text = definition->m_BaseItem.DisplayName();
    }
    it = m_PendingItemIds.erase(it);
  }
  return CGWLayoutFrame::OnDraw(ctx, value);
}

// A recipe already in the list under this id is kept as it is; the passed copy is added only when
// the id is new.
void CGWCookingFrame::ShowLearnedRecipe(const t_CookingRecipe& recipe) {
  CCookingListCl* recipes = OwnRecipes();
  if (GsOwnActor() == nullptr || recipes == nullptr) return;
  if (recipes->Find(recipe.m_dwId) == nullptr) recipes->Add(std::make_unique<t_CookingRecipe>(recipe), true);
  ShowRecipe(recipe.m_dwId);
}

// The old selection is dropped first, so an unknown id ends with nothing selected. The category
// must be set before the rebuild, which filters by it, and the index looked up after it, since
// indexes count only the recipes of that category.
void CGWCookingFrame::ShowRecipe(uint32_t recipeId) {
  m_RecipeView.SelectIndex(-1);
  const CCookingListCl* recipes = OwnRecipes();
  const t_CookingRecipe* recipe = recipes != nullptr ? recipes->Find(recipeId) : nullptr;
  if (recipe == nullptr) return;
  for (int tab = 0; tab < m_CategoryTab.GetTabCount(); ++tab)
    if (m_CategoryTab.GetTabData(tab) == recipe->m_dwType) m_CategoryTab.SetCurTab(tab);
  m_nCategory = static_cast<int32_t>(recipe->m_dwType);
  RebuildRecipeList();
  const int index = m_RecipeView.FindIndexById(recipeId);
  m_RecipeView.SelectIndex(index);
  ShowIngredients();
  UpdateCookButton();
  // Scroll positions count entries, so the recipe's index asks for it as the top line.
  if (m_RecipeView.HasScrollBar(1)) m_RecipeView.SetScrollPos(1, index >= 0 ? index : 0);
}

// The window is hidden while the question is open. The answer comes back through OnCommand as code
// 85 with kLimitBoxId, and OnLimitBoxAnswer shows the window again on OK.
void CGWCookingFrame::ShowRecipeLimitBox() {
  ShowWindow(GW_SW_HIDE);
  CGWUISystem* ui = GetUISystem();
  auto* box = ui != nullptr ? new (std::nothrow) CGWModelessMsgBox : nullptr;
  if (box == nullptr) return;
  if (!box->Create(ui, kLimitBoxId, u"レシピ限界エラー",
                   u"料理習得数がいっぱいです。\n料理は65種類以上習得することが出来ません。\n"
                   u"新規料理を習得する場合は既存で習得している料理を消去してください。\n"
                   u"消去すると習得料理の熟練度はクリアされます。\n消去しますか？",
                   kOkCancel, nullptr, this, 0))
    delete box;
}

// The flag has to be cleared before the refresh, because CanCook refuses while it is set and the
// button would stay disabled.
void CGWCookingFrame::EndCooking() {
  m_bCooking = 0;
  Refresh();
}

// The index refers to the list after the rebuild; -1 clears the selection. It must be set before
// the last two calls, which read the selected id.
void CGWCookingFrame::SelectRecipe(int index) {
  RebuildRecipeList();
  m_RecipeView.SelectIndex(index);
  ShowIngredients();
  UpdateCookButton();
}

void CGWCookingFrame::ShowModeButtons(bool deleting) {
  m_CookBtn.ShowWindow(deleting ? GW_SW_HIDE : GW_SW_NORMAL);
  m_DeleteBtn.ShowWindow(deleting ? GW_SW_NORMAL : GW_SW_HIDE);
  m_CancelBtn.ShowWindow(deleting ? GW_SW_NORMAL : GW_SW_HIDE);
}

void CGWCookingFrame::LeaveDeleteMode(bool hide) {
  m_bDeleteMode = 0;
  if (hide) ShowWindow(GW_SW_HIDE);
  ShowModeButtons(false);
}

void CGWCookingFrame::PlaySound(int id) {
  if (CGWUISystem* ui = GetUISystem()) ui->PlayUISound(id);
}

// CanCook is asked again because the player's state may have changed since the button was last
// updated. Setting m_bCooking before the update is what disables the button; it stays so until
// EndCooking.
void CGWCookingFrame::Cook() {
  const uint32_t id = m_RecipeView.GetSelectedId();
  if (id == 0 || !CanCook(id)) return;
  m_bCooking = 1;
  UpdateCookButton();
  NetSendCookReq(id);
}

void CGWCookingFrame::OnButton(uint32_t id) {
  if (id == kCookId) {
    Cook();
  } else if (id == kDeleteId) {
    PlaySound(0);
    // The id is read before the selection is cleared, which would turn it into 0. With nothing
    // selected no request is sent, but the window still closes.
    const uint32_t recipeId = m_RecipeView.GetSelectedId();
    CGameContextCl* game = GsGame();
    if (recipeId != 0) {
      m_RecipeView.SelectIndex(-1);
      if (game != nullptr && game->m_pUIRequest != nullptr) game->m_pUIRequest->SendRecipeDelete(recipeId);
    }
    LeaveDeleteMode(true);
  } else if (id == kCancelId) {
    PlaySound(3);
    LeaveDeleteMode(true);
  }
}

void CGWCookingFrame::OnTabChanged(int tab) {
  const uint32_t data = m_CategoryTab.GetTabData(tab);
  // A click on the current tab is ignored, which keeps its selection and scroll position. For
  // example, tab 1 gives data 2, so it acts only while m_nCategory is not 2.
  if (m_bTabsBuilt == 0 || static_cast<int32_t>(data) == m_nCategory || data == 1 || data == 3) return;
  m_CategoryTab.SetCurTab(tab);
  m_nCategory = static_cast<int32_t>(data);
  if (m_bCreated == 0) return;
  // The reset must come before SelectRecipe, whose rebuild would otherwise carry the old tab's
  // scroll position over.
  if (m_RecipeView.HasScrollBar(1)) m_RecipeView.SetScrollPos(1, 0);
  SelectRecipe(-1);
}

void CGWCookingFrame::OnRightPress(CGWBase* sender, uintptr_t buttons, const POINT* point) {
  if (buttons != kRightButton) return;
  const CGameContextCl* game = GetGameContext();
  CGWUIManager* ui = game != nullptr ? game->m_pUIManager : nullptr;
  // A recipe (the press selected its row) or an ingredient shows in the item information.
  if (sender == &m_RecipeView) {
    const CCookingListCl* recipes = OwnRecipes();
    const t_CookingRecipe* recipe = recipes != nullptr ? recipes->Find(m_RecipeView.GetSelectedId()) : nullptr;
    if (recipe != nullptr && ui != nullptr) ui->SetItemInfoCooking(recipe->m_dwId, recipe->m_dwIconIndex, kInfoSource, 0);
    return;
  }
  if (sender != &m_IngredientView) return;
  m_IngredientView.SelectItem(-1);
  // Type 2 cells stand for a category icon only, so there is no item information to open.
  if (m_nCategory == 2) return;
  const CGWIconViewItem* item = point != nullptr ? m_IngredientView.GetItem(m_IngredientView.ItemFromPoint(point)) : nullptr;
  if (item == nullptr) return;
  PlaySound(4);
  if (ui != nullptr) ui->SetItemInfoCooking(item->data[0], 0, kInfoSource, 0);
}

// On OK the mode and an unselected type 0 list are prepared before the window is shown. This works
// because OnShowWindow leaves m_bDeleteMode alone when showing and clears it only when hiding.
void CGWCookingFrame::OnLimitBoxAnswer(uintptr_t result) {
  if (result == kBoxOk) {
    m_bDeleteMode = 1;
    ShowModeButtons(true);
    m_nCategory = 0;
    m_CategoryTab.SetCurTab(0);
    if (m_RecipeView.HasScrollBar(1)) m_RecipeView.SetScrollPos(1, 0);
    SelectRecipe(-1);
    ShowWindow(GW_SW_NORMAL);
  } else if (result == kBoxCancel) {
    LeaveDeleteMode(true);
  }
}

int CGWCookingFrame::OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) {
  switch (code) {
    case GWBN_CLICKED:
      OnButton(static_cast<uint32_t>(a));
      break;
    case GWIVN_PRESS:
      // Presses in the ingredient view are answered here and do not reach the base class.
      if (sender != &m_RecipeView) return GW_RESULT_FAIL;
      if (static_cast<int>(a) != -1) PlaySound(4);
      // The recipe view has already moved its selection when it passes the press on, so the index
      // is read from the view.
      SelectRecipe(m_RecipeView.GetSelectedIndex());
      break;
    case GWIVN_OTHERDOWN:
      OnRightPress(sender, a, reinterpret_cast<const POINT*>(c));
      break;
    case 85:
      if (a == kLimitBoxId) OnLimitBoxAnswer(b);
      break;
    case GWTCN_CLICK:
      if (sender == &m_CategoryTab) OnTabChanged(static_cast<int>(a));
      break;
    case GWTCN_DRAGSTART:
      return GW_RESULT_FAIL;
    default:
      break;
  }
  return CGWLayoutFrame::OnCommand(code, a, b, c, sender);
}

// Showing rereads recipes and carried counts, which may have changed while the window was hidden.
// Hiding by whatever route ends deletion mode, so the next opening starts with the cook button.
int CGWCookingFrame::OnShowWindow(int cmd, int previousState) {
  if (cmd == GW_SW_NORMAL) Refresh();
  if (cmd == GW_SW_HIDE) {
    m_bDeleteMode = 0;
    ShowModeButtons(false);
  }
  return CGWLayoutFrame::OnShowWindow(cmd, previousState);
}
