// Effects run: the control object's spawn schedule, catch-up, the end of
// an element and of its effect, run ids, the request slots, the factory's
// type table, the draw passes with effects switched off, held images and
// the view's clip rectangle.
#include <gtest/gtest.h>

#include "Effect/CEffectCtrlObj.h"
#include "Effect/CEffectFactoryCl.h"
#include "Effect/CEffectManagerCl.h"
#include "Effect/CEffectParam_Circle.h"
#include "Effect/CEffectSrcManager.h"
#include "Effect/CEffectSrcParam_Circle.h"
#include "Effect/CEffectSrcParam_Sprite.h"
#include "Effect/CEffectSystemCl.h"
#include "Effect/EffectHitBox.h"

#include <DX9_CNZSortDrawList.h>
#include <ZivA_CNImage.h>
#include <layer/clock.h>

#include <memory>
#include <vector>

namespace {

// Runs effects from start to removal with a manager, system, factory and source table wired
// together but no device. An effect is defined as a list of entries, started through the manager
// and stepped by Update; the tests count frames to pin down when elements spawn, when they finish
// and when the system drops them. Later tests cover the request slots, the factory's type table,
// both draw passes, held images and the view's clip rectangle. This helper builds one entry from
// its schedule, with a sprite source of the given life and type.
t_EffectElemEntry Entry(int32_t start, int32_t mode, int32_t count, int32_t interval, int32_t life,
                        int32_t type = 1) {
  auto* src = new CEffectSrcParam_Sprite;
  src->m_nType = type;
  src->m_nLife = life;
  return {start, mode, count, interval, 1, 1, CEffectSrcParamRef(src)};
}

class EffectRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(manager.Init(&system, &factory, 1, nullptr, nullptr, nullptr));
    factory.SetLinks(&system, &sources);
    factory.RegisterDrawHandlers();
  }
  void Define(uint32_t id, std::vector<t_EffectElemEntry> entries) {
    // Erasing first lets one test define the same id again, as the schedule cases do with id 10.
    sources.Erase(id);
    sources.Insert(id, std::make_unique<EffectElemList>(std::move(entries)));
  }
  CEffectCtrlObjRef Start(uint32_t id, int32_t catchUp = 0) {
    return manager.StartEffect(id, {}, {}, 0, catchUp);
  }
  // The frames (update number - 1) at which the control object's children grew.
  std::vector<int32_t> SpawnFrames(const CEffectCtrlObjRef& ctrl, int updates) {
    std::vector<int32_t> frames;
    size_t before = 0;
    // Growth is read from the size of the child list, so this only works while no child is
    // dropped; elements of life 0 fulfil that. Two spawns in one update record the frame twice.
    for (int k = 0; k < updates; ++k) {
      manager.Update();
      const size_t now = ctrl->m_children.GetCount();
      for (size_t i = before; i < now; ++i) frames.push_back(k);
      before = now;
    }
    return frames;
  }

  // The manager is given pointers to the other three, so it is declared last and destroyed first.
  CEffectSrcManager sources;
  CEffectSystemCl system;
  CEffectFactoryCl factory;
  CEffectManagerCl manager;
};

TEST_F(EffectRun, SpawnSchedules) {
  // A schedule spawns at start + k x interval: start 0, count 3, interval 10 gives 0, 10 and 20.
  // Mode 2 starts over after count x interval frames, so two at interval 5 go on at 10, 15 and 20.
  // Frame 20 is reached by update 21, hence the 21 updates.
  struct Case {
    const char* what;
    t_EffectElemEntry entry;
    int updates;
    std::vector<int32_t> frames;
  } cases[] = {
      {"three, ten apart", Entry(0, 0, 3, 10, 0), 40, {0, 10, 20}},
      {"one", Entry(4, 0, 1, 10, 0), 30, {4}},
      {"count 0: once", Entry(2, 0, 0, 5, 0), 30, {2}},
      {"repeating two, five apart", Entry(0, 2, 2, 5, 0), 21, {0, 5, 10, 15, 20}},
  };
  for (const Case& c : cases) {
    Define(10, {c.entry});
    const CEffectCtrlObjRef ctrl = Start(10);
    EXPECT_EQ(SpawnFrames(ctrl, c.updates), c.frames) << c.what;
    ctrl->Finish();
  }
}

TEST_F(EffectRun, AnEffectRunsItsFramesAndEnds) {
  Define(11, {Entry(0, 0, 1, 0, 30)});
  CEffectCtrlObjRef ctrl = Start(11);
  ASSERT_TRUE(ctrl);
  EXPECT_NE(ctrl->m_uId, 0u);
  manager.Update();
  ASSERT_EQ(ctrl->m_children.GetCount(), 1u);
  // A counted copy keeps the element readable after the system and its control object have dropped
  // it.
  const CEffectObjRef element = ctrl->m_children.GetEntries()[0].m_ref;
  EXPECT_EQ(element->m_nFrame, 2) << "caught up one frame, then stepped";
  EXPECT_EQ(element->GetCtrl(), ctrl.Get());
  // The element's frame is one more than the number of updates: 29 after update 28, so update 29
  // brings it to its life of 30.
  for (int k = 2; k <= 28; ++k) manager.Update();
  EXPECT_FALSE(element->m_bFinished) << "frame 29 reached";
  manager.Update();
  EXPECT_TRUE(element->m_bFinished) << "the update that makes its frame reach its life";
  EXPECT_FALSE(ctrl->m_bFinished);
  // The end takes three updates: the element finishes in the 29th, the control object finishes in
  // the 30th while the element is dropped, and the control object itself is dropped in the 31st.
  manager.Update();
  EXPECT_TRUE(ctrl->m_bFinished) << "no running child and every entry done";
  EXPECT_EQ(system.GetCount(), 1u) << "the element was dropped";
  manager.Update();
  EXPECT_EQ(system.GetCount(), 0u);
  ctrl.Release();
  EXPECT_EQ(element->GetCtrl(), nullptr) << "the element's link sees its control object gone";
}

TEST_F(EffectRun, AnEffectWithoutElementsAndUnknownIds) {
  Define(12, {});
  CEffectCtrlObjRef ctrl = Start(12);
  // With no entry to wait for the effect finishes in its first update, but it is only removed by
  // the next one.
  manager.Update();
  EXPECT_TRUE(ctrl->m_bFinished);
  EXPECT_EQ(system.GetCount(), 1u);
  manager.Update();
  EXPECT_EQ(system.GetCount(), 0u);
  EXPECT_FALSE(Start(999)) << "an id that names no effect";
  EXPECT_EQ(system.GetCount(), 0u);
}

TEST_F(EffectRun, CatchUpRunsAtOnceOnTheFirstUpdate) {
  Define(13, {Entry(0, 0, 1, 0, 0)});
  // Zero and negative values both mean no catch-up, so the first update makes the ordinary single
  // step.
  for (int32_t catchUp : {0, -5}) {
    CEffectCtrlObjRef ctrl = Start(13, catchUp);
    EXPECT_FALSE(ctrl->m_bCatchUp) << catchUp;
    manager.Update();
    EXPECT_EQ(ctrl->m_nFrame, 1) << catchUp;
    ctrl->Finish();
  }
  CEffectCtrlObjRef ctrl = Start(13, 30);
  manager.Update();
  EXPECT_EQ(ctrl->m_nFrame, 31) << "30 frames at once, then the ordinary step";
  // The entry spawns at frame 0 only, so running 31 frames in one update still leaves one child.
  EXPECT_EQ(ctrl->m_children.GetCount(), 1u);
}

TEST_F(EffectRun, EveryStartIsItsOwnObjectWithItsOwnSequence) {
  Define(14, {Entry(0, 0, 1, 0, 0)});
  CEffectCtrlObjRef a = Start(14);
  CEffectCtrlObjRef b = Start(14);
  ASSERT_NE(a.Get(), b.Get());
  EXPECT_NE(a->m_uId, b->m_uId);
  // Different first values show that the two objects do not share one random sequence. The calls
  // also advance both generators.
  EXPECT_NE(a->m_pRand->GetU32(), b->m_pRand->GetU32());
  // Dropping the caller's reference does not stop the effect.
  const uint32_t id = a->m_uId;
  // The system keeps its own reference, so the effect goes on until it finishes or is cleared.
  a.Release();
  manager.Update();
  EXPECT_TRUE(system.FindById(id));
  // After a clear a caller's reference still names its object, which no longer runs.
  const int32_t frame = b->m_nFrame;
  // Clearing drops the objects without finishing them, so a caller that holds a reference cannot
  // tell from the finished flag that its effect has stopped.
  manager.ClearEffects();
  manager.Update();
  EXPECT_EQ(b->m_nFrame, frame);
  EXPECT_FALSE(b->m_bFinished);
  EXPECT_FALSE(system.FindById(id)) << "the empty reference, never a null pointer";
}

TEST_F(EffectRun, AStoppedSystemAcceptsNothing) {
  Define(15, {Entry(0, 0, 1, 0, 0)});
  manager.Term();
  EXPECT_FALSE(manager.StartEffect(15, {}, {}, 0, 0));
  EXPECT_EQ(manager.DrawSorted(nullptr, nullptr), nullptr);
  CEffectObjRef loose(new CEffectObj(&system));
  // The run id 0 means not added; an object in the system has another id.
  EXPECT_EQ(system.AddEffect(loose), 0u);
  EXPECT_EQ(system.GetCount(), 0u);
}

TEST(EffectRequests, PriorityRule) {
  CEffectSystemCl system;
  uint32_t words[4] = {};
  EXPECT_FALSE(system.GetSystemReq(words));
  system.SetSystemReq(5, {1, 2, 3, 4});
  // A request needs at least the priority of the one in the slot: 3 loses against 5, while another
  // 5 replaces it.
  system.SetSystemReq(3, {9, 9, 9, 9});
  ASSERT_TRUE(system.GetSystemReq(words));
  EXPECT_EQ(words[0], 1u) << "a lower priority does not replace";
  system.SetSystemReq(5, {7, 8, 9, 10});
  system.GetSystemReq(words);
  EXPECT_EQ(words[3], 10u) << "an equal one does";
  system.ClearSystemReq();
  // In an empty slot 0 is accepted and -1 is not, so callers have to use priorities from 0 up.
  system.SetSystemReq(0, {5, 5, 5, 5});
  EXPECT_TRUE(system.GetSystemReq(words));
  system.ClearSystemReq();
  system.SetSystemReq(-1, {5, 5, 5, 5});
  EXPECT_FALSE(system.GetSystemReq(words)) << "a negative priority is below no request";
  t_EffectCameraReq req;
  EXPECT_EQ(req.m_v1.x, 0.0872665f);
  req.m_dwFlags = 3;
  system.SetCameraReq(2, req);
  t_EffectCameraReq got;
  ASSERT_TRUE(system.GetCameraReq(&got));
  EXPECT_EQ(got.m_dwFlags, 3u);
  system.ClearCameraReq();
  EXPECT_FALSE(system.GetCameraReq(&got));
}

int32_t DrawNothing(IDirect3DDevice9*, const CEffectView*, CEffectObj*) {
  return 0;
}
// A second function beside DrawNothing, so that the table can be asked which of the two it kept.
int32_t DrawOther(IDirect3DDevice9*, const CEffectView*, CEffectObj*) {
  return 0;
}

TEST(EffectFactory, TypeTableAndDrawHandlers) {
  CEffectFactoryCl factory;
  EXPECT_TRUE(factory.RegisterDrawHandlers());
  for (int32_t type : {20, 23, 27})
    EXPECT_EQ(factory.GetDrawHandler(type), nullptr) << "type " << type << " never draws";
  EXPECT_EQ(factory.GetDrawHandler(1), factory.GetDrawHandler(7)) << "type 7 is drawn as type 1";
  EXPECT_NE(factory.GetDrawHandler(1), nullptr);
  EXPECT_EQ(factory.GetDrawHandler(36), nullptr);
  // Registration refuses type 0 and any type that already has a handler; the refused call leaves
  // the table as it was.
  EXPECT_FALSE(factory.RegisterDrawHandler(0, DrawNothing));
  EXPECT_TRUE(factory.RegisterDrawHandler(40, DrawNothing));
  EXPECT_FALSE(factory.RegisterDrawHandler(40, DrawOther));
  EXPECT_EQ(factory.GetDrawHandler(40), DrawNothing) << "the first handler stays";

  CEffectSystemCl system;
  factory.SetLinks(&system, nullptr);
  CEffectSrcParam_Sprite s1, s7, s36;
  s1.m_nType = 1;
  s7.m_nType = 7;
  s36.m_nType = 36;
  const CEffectObjRef e1 = factory.CreateElement(&s1);
  const CEffectObjRef e7 = factory.CreateElement(&s7);
  ASSERT_TRUE(e1);
  ASSERT_TRUE(e7);
  EXPECT_EQ(e1->m_fnHitBox, e7->m_fnHitBox) << "type 7 is drawn and bounded as type 1";
  EXPECT_EQ(e1->m_fnHitBox, &EffectHitBoxSprite1);
  EXPECT_EQ(e1->m_pSystem, &system);
  // The id is given by AddEffect and not by the factory.
  EXPECT_EQ(e1->m_uId, 0u) << "not in the system yet";
  EXPECT_FALSE(factory.CreateElement(&s36));
  EXPECT_FALSE(factory.CreateElement(nullptr));
  CEffectSrcParam_Sprite wrong;
  wrong.m_nType = 2;  // a circle type read as a sprite
  // The type number decides which parameter class is expected; a source of another class gives an
  // empty reference instead of a half-built element.
  EXPECT_FALSE(factory.CreateElement(&wrong));
  CEffectSrcParam_Circle circle;
  circle.m_nType = 34;
  const CEffectObjRef e34 = factory.CreateElement(&circle);
  ASSERT_TRUE(e34);
  // A type may have no hit box function, so the pointer has to be tested before a call.
  EXPECT_EQ(e34->m_fnHitBox, nullptr);
  EXPECT_NE(dynamic_cast<CEffectParam_Circle*>(e34->m_refParam.Get()), nullptr);
  EXPECT_FALSE(CEffectFactory().Create(1)) << "a factory not linked";
}

// A draw handler is a plain function pointer without user data, so the count has to be global. It
// is set to zero before each measured pass.
int g_nDrawn = 0;
int32_t CountDraw(IDirect3DDevice9*, const CEffectView*, CEffectObj*) {
  ++g_nDrawn;
  return 0;
}

// Objects drawn by the passes: every one with effects on, those that are
// always drawn with effects off; all keep running either way.
TEST_F(EffectRun, DrawPassesAndTheEffectsOffOption) {
  auto add = [&](int32_t priority, uint8_t always) {
    CEffectObjRef obj(new CEffectObj(&system));
    obj->m_fnDraw = CountDraw;
    obj->m_bAlwaysDraw = always;
    // Priority 5 is given no parameters at all, which shows that an object without them is filed
    // in layer 5.
    if (priority != 5) {
      obj->m_refParam.Reset(new CEffectParam);
      obj->m_refParam->m_nDrawPriority = priority;
    }
    system.AddEffect(obj);
    return obj;
  };
  const CEffectObjRef normal = add(5, 0);
  const CEffectObjRef high = add(8, 0);
  const CEffectObjRef always = add(0, 1);
  CEffectObjRef hidden = add(5, 0);
  hidden->m_bVisible = 0;
  manager.Update();
  const CEffectView view;
  auto layered = [&]() {
    g_nDrawn = 0;
    ZSortDrawListPool* pool = manager.DrawSorted(nullptr, &view);
    EXPECT_NE(pool, nullptr);
    std::vector<int32_t> counts;
    // The count is taken before Draw, since filing an object and calling its handler are separate
    // steps.
    for (auto& list : *pool) {
      counts.push_back(list->GetCount());
      list->Draw(0);
    }
    return counts;
  };
  // Layer 0 holds the always-drawn object and layer 5 the normal and the hidden one. The layers
  // run from 0 to 7, so priority 8 finds no place.
  EXPECT_EQ(layered(), (std::vector<int32_t>{1, 0, 0, 0, 0, 2, 0, 0})) << "priority 8 is in no layer";
  EXPECT_EQ(g_nDrawn, 2) << "the invisible object is filed but not drawn";
  EXPECT_EQ(layered(), (std::vector<int32_t>{1, 0, 0, 0, 0, 2, 0, 0})) << "a second pass files nothing twice";
  g_nDrawn = 0;
  manager.Draw(nullptr, &view);
  // The normal, the high and the always-drawn object make three; only the hidden one is left out.
  EXPECT_EQ(g_nDrawn, 3) << "the direct pass draws priority 8 too";

  // With effects off objects are left out at the filing stage, so layer 5 is empty and not merely
  // skipped when drawn.
  system.SetDrawEffect(0);
  EXPECT_EQ(layered(), (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g_nDrawn, 1);
  g_nDrawn = 0;
  manager.Draw(nullptr, &view);
  EXPECT_EQ(g_nDrawn, 1);
  const int32_t frame = normal->m_nFrame;
  manager.Update();
  EXPECT_EQ(normal->m_nFrame, frame + 1) << "effects switched off still run";
  normal->Finish();
  system.SetDrawEffect(1);
  g_nDrawn = 0;
  manager.Draw(nullptr, &view);
  // The high and the always-drawn object remain.
  EXPECT_EQ(g_nDrawn, 2) << "a finished object draws nothing";
}

std::vector<const CEffectObj*> g_drawOrder;
int32_t NoteDraw(IDirect3DDevice9*, const CEffectView*, CEffectObj* pObj) {
  g_drawOrder.push_back(pObj);
  return 0;
}

// Enough objects that both passes reach far ahead of the object in hand:
// each is filed and drawn once, in the running order, to the last.
TEST_F(EffectRun, ALongRunningListIsFiledAndDrawnWholeInOrder) {
  std::vector<CEffectObjRef> objects;
  std::vector<const CEffectObj*> byLayer[CEffectSystemCl::kLayers];
  for (int i = 0; i < 40; ++i) {
    CEffectObjRef obj(new CEffectObj(&system));
    obj->m_fnDraw = NoteDraw;
    // As 3 and 8 have no common factor, the priorities run 0, 3, 6, 1, 4, 7, 2, 5 and repeat. The
    // 40 objects thus put five in each layer, with neighbours always in different ones.
    const int32_t priority = (i * 3) % 8;
    if (priority != 5) {
      obj->m_refParam.Reset(new CEffectParam);
      obj->m_refParam->m_nDrawPriority = priority;
    }
    system.AddEffect(obj);
    objects.push_back(obj);
    byLayer[priority].push_back(obj.Get());
  }
  manager.Update();
  const CEffectView view;
  ZSortDrawListPool* pool = manager.DrawSorted(nullptr, &view);
  ASSERT_NE(pool, nullptr);
  for (size_t layer = 0; layer < CEffectSystemCl::kLayers; ++layer) {
    g_drawOrder.clear();
    (*pool)[layer]->Draw(0);
    EXPECT_EQ(g_drawOrder, byLayer[layer]) << "layer " << layer;
  }
  g_drawOrder.clear();
  // The direct pass pays no heed to priority: it follows the order of adding across all layers.
  manager.Draw(nullptr, &view);
  std::vector<const CEffectObj*> all;
  for (const CEffectObjRef& obj : objects) all.push_back(obj.Get());
  EXPECT_EQ(g_drawOrder, all);
}

TEST(EffectSystemDrawOff, NoLayersNoCaches) {
  CEffectSystemCl system;
  // The first argument 0 leaves out both the draw layers and the held image cache.
  ASSERT_TRUE(system.Init(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(system.DrawSorted(nullptr, nullptr), nullptr);
  auto* image = new qvk::CNImage;
  // The test's own reference, given back by the Release at the end.
  image->m_nRefCount = 1;
  system.HoldImage(image);
  EXPECT_EQ(image->m_nRefCount, 1) << "nothing is held without caches";
  image->Release();
}

TEST(EffectHeldImages, KeptUntilTenMinutesPastTheirLastHold) {
  layer::UseTestClock(true);
  layer::SetTestClock(1000);
  {
    CEffectSystemCl system;
    ASSERT_TRUE(system.Init(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    auto* image = new qvk::CNImage;
    image->m_nRefCount = 1;
    system.HoldImage(image);
    layer::SetTestClock(5000);
    // The second hold moves the last hold time from 1000 to 5000 but takes no second reference.
    system.HoldImage(image);
    EXPECT_EQ(system.GetHeldImageCount(), 1u);
    EXPECT_EQ(image->m_nRefCount, 2) << "one reference for the cache";
    // The argument is a limit compared with the last hold time: 5000 is not before 5000 and stays,
    // while the limit 5001 drops it.
    system.ExpireHeld(5000);
    EXPECT_EQ(system.GetHeldImageCount(), 1u) << "held at exactly that time: kept";
    system.ExpireHeld(5001);
    EXPECT_EQ(system.GetHeldImageCount(), 0u);
    EXPECT_EQ(image->m_nRefCount, 1);
    system.HoldImage(image);
    system.Term();
    EXPECT_EQ(image->m_nRefCount, 1) << "Term lets the held images go";
    image->Release();
  }
  // The test clock is global, so it is switched off for later tests, after the system in the inner
  // scope has gone.
  layer::UseTestClock(false);
}

TEST(EffectViewZoom, ClipRectangle) {
  CEffectView view;
  const auto rect = [&]() { return std::vector<int32_t>(view.m_rcClip, view.m_rcClip + 4); };
  EXPECT_EQ(rect(), (std::vector<int32_t>{-1200, -900, 1200, 900}));
  // The rectangle grows by r = 1 / zoom: r = 2 turns 1200 into 2400 and 900 into 1800.
  view.SetZoom(0.5f);
  EXPECT_EQ(rect(), (std::vector<int32_t>{-2400, -1800, 2400, 1800}));
  // The products must be rounded to 32 bits before the fraction is cut; in doubles they stay just
  // below 4000 and 3000 and would give 3999 and 2999.
  view.SetZoom(0.3f);  // r = 3.3333333 in 32 bits; 1200 r rounds to 4000 and 900 r to 3000
  EXPECT_EQ(rect(), (std::vector<int32_t>{-4000, -3000, 4000, 3000}));
  // Fractions are cut towards zero on both sides: 1285.7144 gives 1285 and -1285, not 1286.
  view.SetZoom(0.7f);  // r = 1.4285715: 1714.2858 and 1285.7144
  EXPECT_EQ(rect(), (std::vector<int32_t>{-1714, -1285, 1714, 1285}));
  // Here r is 0.5, yet the rectangle stays at 1200 by 900: zooming in beyond 1 does not shrink it.
  view.SetZoom(2.0f);
  EXPECT_EQ(rect(), (std::vector<int32_t>{-1200, -900, 1200, 900}));
  EXPECT_EQ(view.m_matProj._11, 2.0f / 800.0f);
  // Near plane 1 and far plane 10000, in Direct3D's orthographic form near / (near - far). Both
  // entries are read at zoom 2, so the zoom is not part of this matrix.
  EXPECT_EQ(view.m_matProj._43, 1.0f / (1.0f - 10000.0f));
}

}  // namespace
