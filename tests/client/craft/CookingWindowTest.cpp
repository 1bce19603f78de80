// The cooking window against the loopback game server: the recipes of the
// floor connect by category, the ingredients of the chosen one with the
// counts carried, the cook request (272) written as its table lays it out,
// the button held until the result, and the answer (the item list without
// the ingredients used, the dish added); the recipe list's rows and scroll
// bar; the deletion mode's request (274).
#include "CraftFixture.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CCookingListCl.h"
#include "CGWCookingFrame.h"
#include "CGWShopFrame.h"
#include "CGWUIManager.h"
#include "CGWUISystem.h"
#include "CItemListCl.h"
#include "CMyCharaDataCl.h"
#include "CMyCharaManagerSetCl.h"
#include "CUICommandManagerCl.h"
#include "CUIRequestCl.h"
#include "FramePicture.h"
#include "PlayerRecordRun.h"
#include "loopback/CraftAnswers.h"
#include "net/WireBytes.h"
#include "t_CookingRecipe.h"

#include <Net_LeBytes.h>
#include <Net_NetMessangerData.h>

namespace {


// Ids from the server's crafting sample. The soup's ingredients are carried, while the honey bread
// lacks its second one, so the two stand for a recipe that can be cooked and one that cannot.
constexpr uint32_t kSoup = 10, kHoneyBread = 20;
constexpr uint32_t kWater = 5002, kHerb = 5003;

class CookingWindowTest : public crafttest::CraftTest {
 protected:
  // The base class enters the field first; only then is the window fetched, shown and given a
  // frame to fill its views.
  void SetUp() override {
    CraftTest::SetUp();
    cooking = Context()->m_pUIManager->GetCookingFrm();
    ASSERT_NE(cooking, nullptr);
    cooking->ShowWindow(GW_SW_NORMAL);
    PumpFrame();
  }
  // Selecting the row and telling the window are two steps, so the press is passed on by hand with
  // the row's index, not the recipe's id. A failed assertion here leaves only this helper; the
  // test itself runs on.
  void Choose(uint32_t recipeId) {
    const int index = cooking->RecipeView().FindIndexById(recipeId);
    ASSERT_GE(index, 0);
    cooking->RecipeView().SelectIndex(index);
    cooking->OnCommand(GWIVN_PRESS, static_cast<uintptr_t>(index), 0, 0, &cooking->RecipeView());
  }
  bool CookEnabled() const { return (cooking->CookButton().GetStyle() & GWS_DISABLED) == 0; }
  // Hands the click straight to the window, past the button, so it arrives even while the button
  // is disabled. The tests use this to show that the window itself refuses a second request.
  void Click(uint32_t id) {
    cooking->OnCommand(GWBN_CLICKED, id, 0, 0, nullptr);
    PumpFrame();
  }
  const CItemListCl& Items() const { return *Context()->m_pActorManager->GetOwnActor()->m_pItems; }
  CCookingListCl& Recipes() const { return *Context()->m_pMyCharaData->m_pManagerSet->m_pRecipes; }
  // Adds up the stacks of one definition, and gives 0 when none is carried.
  int Carried(uint32_t srcId) const {
    int n = 0;
    for (uint32_t i = 0; i < Items().Count(); ++i)
      if (Items().GetAt(static_cast<int>(i))->SrcId() == srcId) n += Items().GetAt(static_cast<int>(i))->Count();
    return n;
  }

  // The UI command answer to the next request: the records, then the result code.
  void Answer(const zorvtest::PlayerRecordRun& records, uint16_t result) {
    // The records follow a 36-byte head, so an empty run gives a message of 36 bytes.
    const std::vector<uint8_t> run = records.Bytes();
    std::vector<uint8_t> m(36 + run.size(), 0);
    qvk::t_NNetMessangerData::SetHead(m.data(), 103, static_cast<uint16_t>(m.size()), false);
    CUIRequestCl& requests = *Context()->m_pUIRequest;
    // The number is taken afresh at each call, one past the last answer, so that the message
    // counts as the next one due.
    qvk::NPutLE32(&m[12], requests.m_dwLastAnswerNo + 1);
    qvk::NPutLE16(&m[22], result);
    std::copy(run.begin(), run.end(), m.begin() + 36);
    CUICommandManagerCl::Run(requests, m.data(), m.size());
  }

  CGWCookingFrame* cooking = nullptr;
};

TEST_F(CookingWindowTest, ARecipeTheAnswerBringsIsLearnedAndShown) {
  // Hidden first, so that its being visible at the end can only come from the answer.
  cooking->ShowWindow(GW_SW_HIDE);
  constexpr uint32_t kStew = 30;
  zorvtest::PlayerRecordRun r;
  r.Rec(173);
  // The id at offset 4 ties records 174, 175 and 86 together. The water written at 24 is what the
  // ingredient view has to show first.
  r.Rec(174).At(4).U32(kStew).At(20).U32(0).U32(kWater).At(48);
  r.Rec(175).At(4).U32(kStew).U32(0).At(16).Text(u"シチュー");
  r.Rec(176);
  r.Rec(86).At(4).U32(kStew);
  Answer(r, 0);
  ASSERT_NE(Recipes().Find(kStew), nullptr) << "the new recipe joins the own ones";
  EXPECT_EQ(Recipes().Find(kStew)->m_Name, u"シチュー");
  EXPECT_TRUE(cooking->IsWindowVisible(false));
  EXPECT_EQ(cooking->RecipeView().GetSelectedId(), kStew);
  EXPECT_EQ(cooking->IngredientView().GetItem(0)->data[0], kWater);
}

// The answer carries no records, only result 38. That alone must hide the window, which the
// fixture had opened, and bring up the box.
TEST_F(CookingWindowTest, AFullRecipeListAsksWhichRecipeToForget) {
  Answer(zorvtest::PlayerRecordRun(), 38);
  EXPECT_FALSE(cooking->IsWindowVisible(false));
  EXPECT_NE(cooking->GetUISystem()->FindTopLevelByCtrlID(CGWCookingFrame::kLimitBoxId), nullptr);
}

TEST_F(CookingWindowTest, ARecipeIsCookedAndTheAnswerUsesUpItsIngredients) {
  ASSERT_EQ(cooking->RecipeView().GetItemCount(), 2) << "both recipes are of category 0";
  Choose(kSoup);
  const CGWIconViewCtrl& ingredients = cooking->IngredientView();
  ASSERT_EQ(ingredients.GetItemCount(), 2);
  EXPECT_EQ(ingredients.GetItem(0)->data[0], kWater);
  EXPECT_EQ(ingredients.GetItem(0)->count, 2) << "the water carried";
  EXPECT_EQ(ingredients.GetItem(1)->data[0], kHerb);
  EXPECT_TRUE(CookEnabled());

  // Sent without the frame that Click pumps, so the held state is checked before that frame could
  // bring the result.
  cooking->OnCommand(GWBN_CLICKED, CGWCookingFrame::kCookId, 0, 0, nullptr);
  EXPECT_TRUE(cooking->IsCooking());
  EXPECT_FALSE(CookEnabled()) << "held until the result";
  const std::vector<uint8_t> sent = OnlyGameMessage(272, 24);
  ASSERT_EQ(sent.size(), 24u);
  // flags, type, size, the number (the engine's own put back to the
  // placeholder), a zero byte, the result, the own id, the recipe.
  const std::vector<uint8_t> expected = {0x00, 0x10, 0x01, 0x18, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                                   0x01, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00};
  // Read little-endian, 10 01 is type 272, 18 00 is the size 24, and the last four bytes are
  // recipe 10.
  EXPECT_EQ(nettest::WithNumber(sent), expected);

  ASSERT_TRUE(Until([&] { return !cooking->IsCooking(); }, 300)) << "the result ends the cooking";
  // Two were carried before, so cooking once has used up one.
  EXPECT_EQ(Carried(kWater), 1);
  EXPECT_EQ(Carried(kHerb), 1);
  EXPECT_EQ(Carried(5101), 1) << "the dish";
  EXPECT_EQ(cooking->IngredientView().GetItem(0)->count, 1) << "the window shows what is left";
  EXPECT_TRUE(CookEnabled());
}

TEST_F(CookingWindowTest, TheButtonStaysOffWhileCookingWithoutIngredientsOrWithTheShopOpen) {
  Choose(kHoneyBread);
  EXPECT_FALSE(CookEnabled()) << "the second ingredient is not carried";
  Choose(kSoup);
  EXPECT_TRUE(CookEnabled());

  // With the server silent no result ends the wait, so the button can be watched through other
  // choices and several frames.
  servers.m_Game.m_Craft.m_bAnswer = false;
  Click(CGWCookingFrame::kCookId);
  // Going to the other recipe and back makes the window judge the button anew; the soup could be
  // cooked if it were not still waiting.
  Choose(kHoneyBread);
  Choose(kSoup);
  EXPECT_FALSE(CookEnabled()) << "another choice does not end the wait";
  Click(CGWCookingFrame::kCookId);
  // Some frames for a wrongly sent second request to arrive before the messages are counted.
  for (int i = 0; i < 5; ++i) PumpFrame();
  EXPECT_EQ(GameMessages(272).size(), 1u);
  // No result is coming, so the wait is ended by hand.
  cooking->EndCooking();
  EXPECT_TRUE(CookEnabled());

  Context()->m_pUIManager->GetShopFrm()->ShowWindow(GW_SW_NORMAL);
  EXPECT_FALSE(cooking->CanCook(kSoup)) << "the shop window is open";
  // Closed again before the next check, so that only the full item list can be the reason there.
  Context()->m_pUIManager->GetShopFrm()->ShowWindow(GW_SW_HIDE);
  // A limit equal to the number of stacks leaves no free place.
  Context()->m_pActorManager->GetOwnActor()->m_pItems->m_nLimit = static_cast<int32_t>(Items().Count());
  EXPECT_FALSE(cooking->CanCook(kSoup)) << "no room for the dish";
}

TEST_F(CookingWindowTest, TabsShowTheirCategoryAndTheListScrollsByRows) {
  // Ten recipes numbered 100 to 109, so that a recipe's index in the list is its id less 100.
  for (uint32_t id = 100; id < 110; ++id) {
    auto recipe = std::make_unique<t_CookingRecipe>();
    recipe->m_dwId = id;
    recipe->m_dwType = 2;
    recipe->m_adwIngredients[0] = recipe->m_adwIngredients[1] = 1;
    recipe->m_dwIngredientCount = 2;
    recipe->m_Name = u"なべ";
    Recipes().Add(std::move(recipe), true);
  }
  // The tab's index is not the category: tab 1 shows category 2.
  cooking->OnCommand(GWTCN_CLICK, 1, 0, 0, &cooking->CategoryTab());
  EXPECT_EQ(cooking->Category(), 2);
  CGWCookingRecipeViewCtrl& view = cooking->RecipeView();
  ASSERT_EQ(view.GetItemCount(), 10);
  // 143 / 48 is just under 3: two rows fit in full and a third is needed for the rest, cut off at
  // the bottom.
  EXPECT_EQ(view.RowCount(), 3) << "143 pixels need three rows of 48";
  EXPECT_EQ(view.FullRows(), 2);
  EXPECT_TRUE(view.IsScrollBarVisible(1));
  EXPECT_EQ(view.GetScrollMax(1), 7);
  EXPECT_EQ(view.GetScrollPage(1), 2);

  // One step of the scroll bar is one recipe, so position 4 puts the recipe with id 104 in the top
  // row.
  view.SetScrollPos(1, 4);
  PumpFrame();
  EXPECT_EQ(view.GetRow(0)->Entry().m_nRecipeId, 104u);
  EXPECT_EQ(view.GetRow(0)->StarText().Text(), u"") << "no stars in category 2";
  // The press comes from a row, not from the list. Row 0 at scroll position 4 has to select index
  // 4, so the view must add the position to the row.
  view.OnCommand(GWIVN_PRESS, 0, 0, 0, view.GetRow(0));
  EXPECT_EQ(view.GetSelectedIndex(), 4);
  EXPECT_EQ(cooking->IngredientView().GetItemCount(), 2);
  EXPECT_EQ(cooking->IngredientView().GetItem(0)->count, -1) << "category 2 shows no count";

  cooking->OnCommand(GWTCN_CLICK, 0, 0, 0, &cooking->CategoryTab());
  EXPECT_EQ(cooking->Category(), 0);
  EXPECT_EQ(view.GetItemCount(), 2);
}

// The chosen row's icon (its 36 x 36 box around the 32 x 32 icon) is framed
// in the icon view's selection yellow; the other row has no frame.
TEST_F(CookingWindowTest, TheChosenRecipesIconIsFramed) {
  constexpr uint32_t kSelectYellow = 0xFFFFFF00;
  // 1296 - 1024 = 272 pixels, a ring two pixels wide. The count is exact, so other yellow in the
  // row would fail the test as well.
  constexpr int kFramePixels = 36 * 36 - 32 * 32;
  Choose(kHoneyBread);
  const CGWCookingRecipeViewCtrl& view = cooking->RecipeView();
  ASSERT_EQ(view.GetSelectedIndex(), 1);
  const std::vector<uint32_t> frame = Shown();
  EXPECT_EQ(FramePicture::Count(frame, view.GetRow(1)->ClientRectScreen(), kSelectYellow), kFramePixels);
  EXPECT_EQ(FramePicture::Count(frame, view.GetRow(0)->ClientRectScreen(), kSelectYellow), 0);
}

// Five stars use the hollow sign and fewer use the filled one, so the full mark differs in more
// than its length. A proficiency of 30 gives two filled stars, 100 gives five hollow ones.
TEST_F(CookingWindowTest, TheStarsFollowTheProficiency) {
  EXPECT_EQ(RecipeStarText(5), u"熟練度  ☆☆☆☆☆");
  EXPECT_EQ(RecipeStarText(3), u"熟練度  ★★★");
  PumpFrame();
  const CGWCookingRecipeViewCtrl& view = cooking->RecipeView();
  EXPECT_EQ(view.GetRow(0)->StarText().Text(), u"熟練度  ★★") << "30 of the soup: two stars";
  EXPECT_EQ(view.GetRow(1)->StarText().Text(), u"熟練度  ☆☆☆☆☆") << "100 of the bread";
}

TEST_F(CookingWindowTest, TheDeletionModeForgetsTheChosenRecipe) {
  cooking->ShowRecipeLimitBox();
  EXPECT_FALSE(cooking->IsWindowVisible(false));
  EXPECT_NE(cooking->GetUISystem()->FindTopLevelByCtrlID(CGWCookingFrame::kLimitBoxId), nullptr);
  // The box's answer arrives as command 85 with the box's id. The value 1 brings the window back
  // in deletion mode, with the cook button hidden.
  cooking->OnCommand(85, CGWCookingFrame::kLimitBoxId, 1, 0, nullptr);
  EXPECT_TRUE(cooking->IsDeleteMode());
  EXPECT_TRUE(cooking->IsWindowVisible(false));
  EXPECT_FALSE(cooking->CookButton().IsWindowVisible(false));
  Choose(kHoneyBread);
  Click(CGWCookingFrame::kDeleteId);
  // Sending the request ends the mode and closes the window at once, without waiting for an
  // answer.
  EXPECT_FALSE(cooking->IsDeleteMode());
  EXPECT_FALSE(cooking->IsWindowVisible(false));
  const std::vector<uint8_t> sent = OnlyGameMessage(274, 32);
  ASSERT_EQ(sent.size(), 32u);
  // The recipe's id fills the last four of the 32 bytes.
  EXPECT_EQ(qvk::NGetLE32(&sent[28]), kHoneyBread);

  // The answer alone enters the mode again, without the box being shown first; this time
  // cancelling leaves it.
  cooking->OnCommand(85, CGWCookingFrame::kLimitBoxId, 1, 0, nullptr);
  Click(CGWCookingFrame::kCancelId);
  EXPECT_FALSE(cooking->IsDeleteMode());
  EXPECT_TRUE(cooking->CookButton().IsWindowVisible(false) || !cooking->IsWindowVisible(false));
}

}  // namespace
