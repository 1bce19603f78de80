// A growth window alone over a UI system of its own, in the loopback game
// server's room: a game context in play with the own character among its
// actors, and the command answer that frees a sent request.
#pragma once

#include "../questions/QuestionFixture.h"
#include "../ui/CellFont.h"

#include "CActorCl.h"
#include "CActorManagerCl.h"
#include "CGWDesktop.h"
#include "CGWUISystem.h"
#include "CGameContextCl.h"
#include "CUIRequestCl.h"

#include <ZivA_CNFontManager.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace growthwintest {

class GrowthWindowFixture : public questiontest::QuestionFixture {
 protected:
  explicit GrowthWindowFixture(std::vector<zorvtest::Sms2Message> texts = {})
      : QuestionFixture(std::move(texts)) {}
  void SetUp() override {
    QuestionFixture::SetUp();
    uitest::UseCellFont(gi);
    desktop = new CGWDesktop;
    desktop->InitScreenWindow(ui.get(), 0, 0, 800, 600, GWS_INPUTPASS);
    ASSERT_TRUE(ui->Init(nullptr, desktop));
    ASSERT_NE(AddActor(questiontest::kOwnId, u"", true), nullptr);
  }
  void TearDown() override {
    ui->Term();
    QuestionFixture::TearDown();
  }
  CActorCl* AddActor(uint64_t id, const std::u16string& name, bool own = false) {
    auto* actor = new CActorCl;
    actor->m_qwUid = id;
    actor->m_byOwn = own ? 1 : 0;
    std::memcpy(actor->m_szName, name.c_str(), (name.size() + 1) * sizeof(char16_t));
    return game->m_pActorManager->Add(actor) ? actor : nullptr;
  }
  // The command answer (103) to the request last sent.
  void FreeRequest() {
    questiontest::ServerMessage answer(103, 36);
    answer.U32(12, game->m_pUIRequest->m_dwRequestNo);
    game->m_pUIRequest->OnCommandAnswer(answer.Data(), answer.Size());
  }

  std::unique_ptr<CGWUISystem> ui = std::make_unique<CGWUISystem>(800, 600);
  CGWDesktop* desktop = nullptr;
};

}  // namespace growthwintest
