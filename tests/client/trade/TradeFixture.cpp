/*
 * Builds the setting the trade window tests run in and the item records they put there. SetUp lays
 * a desktop, the own actor, a shop actor and the request object over the question fixture's game;
 * TearDown ends the UI before the base fixture is torn down. Tests then act, read what was sent
 * with SentOnce, and play the server's reply with AnswerRequest.
 */
#include "TradeFixture.h"

#include "CGameContextCl.h"

#include <ZivA_CNFontManager.h>

namespace tradetest {

std::unique_ptr<CItemRecordCl> MakeItem(const t_Values& v) {
  auto item = std::make_unique<CItemRecordCl>();
  t_ItemBase base;
  for (size_t i = 0; i < 4; ++i) base.m_Key.m_adwWords[i] = v.key[i];
  base.m_dwSrcId = v.id;
  base.m_dwFlags = v.stacks ? CItemRecordCl::kFlagStacks : 0;
  base.m_shCount = v.count;
  base.m_shMaxCount = v.limit;
  base.m_dwBuyPrice = v.buy;
  base.m_dwSellPrice = v.sell;
  item->SetBase(base);
  item->SetName(u"品");
  return item;
}

void TradeFixture::SetUp() {
  QuestionFixture::SetUp();
  // Boxes and plates measure with the UI's default font.
  font = uitest::UseCellFont(gi);
  desktop = new CGWDesktop;
  desktop->InitScreenWindow(ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
  ASSERT_TRUE(ui->Init(nullptr, desktop));
  own = new CActorCl;
  own->m_qwUid = kOwnId;
  own->m_byOwn = 1;
  ASSERT_TRUE(game->m_pActorManager->Add(own));
  own->CreateItemList();
  own->m_pItems->m_nLimit = 10;
  own->CreateMoney();
  shopActor = new CActorCl;
  shopActor->m_qwUid = kShopId;
  ASSERT_TRUE(game->m_pActorManager->Add(shopActor));
  request = game->m_pUIRequest;
  ASSERT_NE(request, nullptr);
}

void TradeFixture::TearDown() {
  ui->Term();
  QuestionFixture::TearDown();
}

std::vector<uint8_t> TradeFixture::SentOnce(uint16_t type) {
  const auto sent = Sent(type);
  EXPECT_EQ(sent.size(), 1u) << "messages of type " << type;
  return sent.empty() ? std::vector<uint8_t>{} : sent.back();
}

void TradeFixture::AnswerRequest() {
  ServerMessage answer(103, 36);
  // The number is read at the moment of the call, so call this after the action whose request it
  // is to answer.
  answer.U32(12, request->m_dwRequestNo);
  request->OnCommandAnswer(answer.Data(), answer.Size());
}

}  // namespace tradetest
