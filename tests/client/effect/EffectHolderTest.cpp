// Effect holders start queued requests one after another (immediate ones at
// once) and finish them by id; started-effect lists prune and report.
#include <gtest/gtest.h>

#include "CGameContextCl.h"
#include "Effect/CEffectCtrlList.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectHolder.h"
#include "Effect/CEffectLinkList.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectPosParamActive.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "PlayContextFixture.h"

#include <memory>

namespace {

// Drives an effect holder against a working manager, factory and source table, and a control list
// on its own. The fixture defines three effects that last ten frames and one that never ends; the
// tests queue requests, pump the holder and read the outcome from the link list it was given.
// Frame updates the effects before it pumps, so a pump sees which effects that update finished.
// Launch is the direct way in, past the queue.
constexpr uint32_t kA = 100, kB = 200, kC = 300, kEndless = 400;

class EffectHolders : public zorvtest::PlayContextFixture {
 protected:
  void SetUp() override {
    PlayContextFixture::SetUp();
    ASSERT_NE(context, nullptr);
    ASSERT_TRUE(context->m_pEffectManager->Init(context->m_pEffectSystem, context->m_pEffectFactory, 1,
                                                nullptr, nullptr, nullptr));
    // The factory needs the system and the source table before the first start, since an unlinked
    // one creates nothing.
    context->m_pEffectFactory->SetLinks(context->m_pEffectSystem, context->m_pEffectSrcManager);
    for (uint32_t id : {kA, kB, kC}) Define(id, 10);
    Define(kEndless, 0);
  }
  // An effect of one element living the given frames (0: for ever).
  void Define(uint32_t id, int32_t life) {
    auto* src = new CEffectSrcParam_Sprite;
    src->m_nType = 1;
    src->m_nLife = life;
    auto list = std::make_unique<EffectElemList>();
    // Start 0, mode 0, count 1 and interval 0 make the element spawn once, on the effect's first
    // frame.
    list->push_back({0, 0, 1, 0, 1, 1, CEffectSrcParamRef(src)});
    context->m_pEffectSrcManager->Insert(id, std::move(list));
  }
  t_EffectReq Req(uint32_t id, uint8_t immediate = 0, uint8_t unique = 1) {
    t_EffectReq req;
    req.m_uEffectId = id;
    req.m_bImmediate = immediate;
    req.m_bUnique = unique;
    req.m_vPos = {10, 0, -20};
    return req;
  }
  // One frame as the field runs it: the effects, then the holder.
  void Frame() {
    context->m_pEffectManager->Update();
    holder.Pump();
  }
  // The finished flag is tested because an entry may still be listed after its effect has ended.
  bool Running(uint32_t id) const {
    for (const CEffectLinkList::t_Entry& e : links.GetEntries())
      if (e.m_ref && e.m_ref->m_uEffectId == id && e.m_ref->m_bFinished == 0) return true;
    return false;
  }

  CEffectLinkList links;
  // Declared after links, whose address it is given: members are destroyed in reverse order, so
  // the list outlives the holder.
  CEffectHolder holder{&links};
};

TEST_F(EffectHolders, OrdinaryRequestsRunOneAfterAnother) {
  holder.Request(Req(kA));
  holder.Request(Req(kB));
  EXPECT_TRUE(holder.IsQueued(kB));
  holder.Pump();
  EXPECT_TRUE(Running(kA));
  EXPECT_FALSE(Running(kB));
  int frames = 0;
  // The cap of 40 turns a request that never starts into a failed check instead of an endless
  // loop.
  while (!Running(kB) && frames < 40) {
    Frame();
    ++frames;
  }
  EXPECT_TRUE(Running(kB)) << "B starts at the first pump that finds A finished";
  EXPECT_FALSE(Running(kA));
  // Only a lower bound, because the control object finishes some updates after its element has
  // lived its 10 frames.
  EXPECT_GE(frames, 10);
  for (int i = 0; i < 40 && !holder.IsIdle(); ++i) Frame();
  EXPECT_TRUE(holder.IsIdle());
}

TEST_F(EffectHolders, ImmediateRequestsStartBesideARunningOne) {
  holder.Request(Req(kEndless));
  holder.Pump();
  holder.Request(Req(kA, 1));
  holder.Request(Req(kB));
  holder.Pump();
  EXPECT_TRUE(Running(kEndless));
  EXPECT_TRUE(Running(kA)) << "immediate";
  EXPECT_FALSE(Running(kB)) << "waits";
}

TEST_F(EffectHolders, UniqueRequestsAreNotQueuedTwice) {
  holder.Request(Req(kEndless));
  holder.Request(Req(kEndless));
  holder.Pump();
  holder.Request(Req(kEndless));
  holder.Request(Req(kEndless, 0, 0));  // not unique: queued again
  holder.Pump();
  int n = 0;
  for (const CEffectLinkList::t_Entry& e : links.GetEntries()) n += e.m_ref->m_uEffectId == kEndless ? 1 : 0;
  // One effect is started and the non-unique request stays queued, since an endless effect never
  // makes room for it.
  EXPECT_EQ(n, 1) << "the second one waits behind the first";
  EXPECT_TRUE(holder.IsQueued(kEndless));
}

TEST_F(EffectHolders, FinishEffectFinishesTheRunningOneAndDropsThePendingOne) {
  holder.Request(Req(kEndless));
  holder.Pump();
  holder.Request(Req(kEndless, 0, 0));
  holder.Request(Req(kC));
  // A counted copy, so the object can still be checked if FinishEffect takes its entry out of the
  // list.
  const CEffectObjRef running = links.GetEntries().at(0).m_ref;
  holder.FinishEffect(kEndless);
  EXPECT_TRUE(running->m_bFinished);
  EXPECT_FALSE(holder.IsQueued(kEndless));
  EXPECT_TRUE(holder.IsQueued(kC));
  holder.Pump();
  EXPECT_TRUE(Running(kC)) << "the holder runs its next request";
  holder.StopAll();
  EXPECT_TRUE(holder.IsIdle());
  EXPECT_FALSE(Running(kC));
}

TEST_F(EffectHolders, LaunchPlacesBothSourcesAndAddsTheEffectTwice) {
  qvk::CNVec3 followed(50, 0, -60);
  t_EffectReq req = Req(kEndless);
  req.m_pFollow = &followed;
  req.m_vOffset = {0, 24, 0};
  req.m_vScale = {2, 1, 2};
  req.m_bAlwaysDraw = 1;
  ASSERT_TRUE(holder.Launch(req));
  // This refers to the entry inside the list, so its last use must come before StopAll changes
  // that list.
  const CEffectObjRef& ctrl = links.GetEntries().at(0).m_ref;
  EXPECT_EQ(req.m_uRunId, ctrl->m_uId);
  EXPECT_EQ(ctrl->m_vScale.x, 2.0f);
  EXPECT_EQ(ctrl->m_bAlwaysDraw, 1);
  // The default height is 96; here it is 48, so y below is 0 + 24 + 24 = 48.
  EXPECT_EQ(ctrl->m_refPos->GetHeight(), 48.0f);
  const qvk::CNVec3 at = ctrl->m_refPos->GetPos();
  EXPECT_EQ(at.x, 50.0f);
  EXPECT_EQ(at.y, 24.0f + 24.0f) << "the followed position lifted by half the height, plus the offset";
  followed.x = 70;
  EXPECT_EQ(ctrl->m_refPos->GetPos().x, 70.0f) << "it follows";
  EXPECT_EQ(ctrl->m_refPos2->GetPos().y, at.y);
  int places = 0;
  for (const CEffectObjRef& o : context->m_pEffectSystem->GetRunning())
    places += o.Get() == ctrl.Get() ? 1 : 0;
  EXPECT_EQ(places, 2);
  holder.StopAll();
  // Launch writes the run id into its request and so needs an lvalue, which the dereferenced
  // temporary provides until the statement ends.
  EXPECT_FALSE(holder.Launch(*std::make_unique<t_EffectReq>(Req(999)))) << "an id that names no effect";
}

TEST(EffectCtrlList, PruneReportsTagsWithNoEffectLeft) {
  CEffectSystemCl system;
  system.Init(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  auto make = [&](bool finished) {
    CEffectObjRef obj(new CEffectObj(&system));
    obj->m_bFinished = finished ? 1 : 0;
    return obj;
  };
  CEffectCtrlList list;
  list.Add(7, make(true), 0, {1, 2, 3, 4});
  list.Add(9, make(false), 1, {5, 6, 7, 8});
  list.Add(7, make(true), 0, {0, 0, 0, 0});
  std::vector<CEffectCtrlList::t_Snapshot> running;
  list.CollectRunning(running);
  ASSERT_EQ(running.size(), 1u) << "finished but not yet pruned entries are skipped";
  EXPECT_EQ(running[0].m_uTag, 9u);
  EXPECT_EQ(running[0].m_auWords[3], 8u);
  std::vector<uint32_t> tags;
  // A tag is reported only when its last entry goes; tag 9 still has a running one and stays out.
  list.Prune(&tags);
  EXPECT_EQ(tags, (std::vector<uint32_t>{7})) << "both tag-7 entries go, tag 7 is reported once";
  EXPECT_EQ(list.GetCount(), 1u);
  // The report is optional: null prunes without collecting tags.
  list.Prune(nullptr);
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0u);
}

}  // namespace
