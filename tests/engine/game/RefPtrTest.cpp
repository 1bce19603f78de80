/*
 * Checks the counted reference TNref_ptr and the separate holder that carries its count, and at
 * the end a holder that never owns its object. Counted keeps static totals of living and destroyed
 * objects, which SetUp resets. The tests copy, move, reset and release references and compare
 * those totals with the holder's count. TearDown then requires that nothing is left alive.
 */
#include <Sys_TNref_ptr.h>

#include <gtest/gtest.h>

namespace {

using qvk::TNref_ptr;

// Counts constructions and destructions, so a double or missing destroy shows.
struct Counted {
  static inline int alive = 0;
  static inline int destroyed = 0;
  Counted() { ++alive; }
  // Virtual, because tests destroy Derived and Node objects through references to Counted.
  virtual ~Counted() {
    --alive;
    ++destroyed;
  }
};

struct Derived : Counted {
  // Makes Derived larger than Counted, so the GetObjSize check can tell the two apart.
  int extra = 5;
};

class RefPtrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Counted::alive = 0;
    Counted::destroyed = 0;
  }
  // Runs after the locals of the test body are gone, so an object still alive here was leaked.
  void TearDown() override { EXPECT_EQ(Counted::alive, 0); }
};

TEST_F(RefPtrTest, CopiesShareOneHolderAndTheLastReleaseDestroysOnce) {
  {
    TNref_ptr<Counted> a(new Counted);
    ASSERT_NE(a.GetHolder(), nullptr);
    EXPECT_EQ(a.GetHolder()->GetRefCount(), 1u);
    EXPECT_TRUE(a.GetHolder()->IsOwner());
    {
      TNref_ptr<Counted> b(a);
      TNref_ptr<Counted> c;
      c = b;
      EXPECT_EQ(b.GetHolder(), a.GetHolder());
      EXPECT_EQ(c.Get(), a.Get());
      EXPECT_EQ(a.GetHolder()->GetRefCount(), 3u);
    }
    EXPECT_EQ(a.GetHolder()->GetRefCount(), 1u);
    EXPECT_EQ(Counted::destroyed, 0);
  }
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(RefPtrTest, SelfAssignmentChangesNothing) {
  TNref_ptr<Counted> a(new Counted);
  TNref_ptr<Counted>& alias = a;
  a = alias;
  // alias is a itself. A move that emptied its source after taking the pointer would lose the
  // object here.
  a = std::move(alias);
  EXPECT_FALSE(a.IsEmpty());
  EXPECT_EQ(a.GetHolder()->GetRefCount(), 1u);
  EXPECT_EQ(Counted::destroyed, 0);
}

TEST_F(RefPtrTest, AssignmentReleasesTheOldObject) {
  TNref_ptr<Counted> a(new Counted);
  TNref_ptr<Counted> b(new Counted);
  Counted* second = b.Get();
  a = b;
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(a.Get(), second);
  EXPECT_EQ(b.GetHolder()->GetRefCount(), 2u);
}

TEST_F(RefPtrTest, AssigningFromAnObjectThatTheOldReferenceKeepsAlive) {
  // The source lives inside the object the target is about to let go of.
  struct Node : Counted {
    TNref_ptr<Counted> next;
  };
  auto* node = new Node;
  node->next = TNref_ptr<Counted>(new Counted);
  TNref_ptr<Counted> ref(node);
  // Letting go of node also destroys node->next, the source of this assignment. The new count must
  // be taken before the old one is dropped; then node is the one object destroyed and the second
  // is left with count 1.
  ref = node->next;
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(ref.GetHolder()->GetRefCount(), 1u);
}

TEST_F(RefPtrTest, ReleaseEmptiesBothWords) {
  TNref_ptr<Counted> a(new Counted);
  TNref_ptr<Counted> b(a);
  a.Release();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetHolder(), nullptr);
  EXPECT_EQ(Counted::destroyed, 0);
  b.Release();
  // A second Release on an emptied reference does nothing; a repeated decrement would show in the
  // destroyed total.
  b.Release();
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(RefPtrTest, NullGivesAnEmptyReference) {
  TNref_ptr<Counted> a(nullptr);
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_FALSE(static_cast<bool>(a));
  EXPECT_EQ(a.GetHolder(), nullptr);
  TNref_ptr<Counted> b(a);
  EXPECT_EQ(b.GetHolder(), nullptr);
}

TEST_F(RefPtrTest, BaseReferenceToADerivedObjectDestroysTheWholeObject) {
  TNref_ptr<Derived> derived(new Derived);
  TNref_ptr<Counted> base(derived);
  TNref_ptr<void> anything(base);
  EXPECT_EQ(derived.GetHolder()->GetRefCount(), 3u);
  // The holder is made for the Derived object and shared by all three references, so it reports
  // that size whichever type looks at it.
  EXPECT_EQ(derived.GetHolder()->GetObjSize(), sizeof(Derived));
  derived.Release();
  base.Release();
  EXPECT_EQ(Counted::destroyed, 0);
  // The last count goes through a void reference, so the destruction must come from what the
  // holder knows and not from the reference's type.
  anything.Release();
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(RefPtrTest, ArrayHoldersFreeArrays) {
  TNref_ptr<Counted> a;
  // The holder is told that this is an array of 4, since memory from new[] must go back through
  // delete[].
  a.Reset(new Counted[4], true, 4, true);
  EXPECT_EQ(a.GetHolder()->GetElemCount(), 4u);
  TNref_ptr<Counted> b(a);
  a.Release();
  EXPECT_EQ(Counted::alive, 4);
  b.Release();
  EXPECT_EQ(Counted::destroyed, 4);
}

TEST_F(RefPtrTest, ResetLetsGoOfTheOldObject) {
  TNref_ptr<Counted> a(new Counted);
  TNref_ptr<Counted> b(a);
  a.Reset(new Counted);
  EXPECT_EQ(Counted::destroyed, 0);  // b still holds the first one
  EXPECT_EQ(b.GetHolder()->GetRefCount(), 1u);
  EXPECT_EQ(a.GetHolder()->GetRefCount(), 1u);
  b.Reset(nullptr);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(Counted::destroyed, 1);
}

TEST_F(RefPtrTest, ReferencesThatDoNotOwnNeverDestroy) {
  Counted local;
  {
    TNref_ptr<Counted> a(&local, false);
    TNref_ptr<Counted> b(a);
    EXPECT_FALSE(a.GetHolder()->IsOwner());
  }
  // Checked while local still lives; its own destructor runs at the end of the test body, before
  // TearDown looks at alive.
  EXPECT_EQ(Counted::destroyed, 0);
}

TEST_F(RefPtrTest, MovingPassesTheCountUnchanged) {
  TNref_ptr<Counted> a(new Counted);
  TNref_ptr<Counted> b(std::move(a));
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(b.GetHolder()->GetRefCount(), 1u);
  TNref_ptr<Counted> c(new Counted);
  // The object c held before is released, and the one from b arrives with its count still 1.
  c = std::move(b);
  EXPECT_EQ(Counted::destroyed, 1);
  EXPECT_EQ(c.GetHolder()->GetRefCount(), 1u);
}

TEST_F(RefPtrTest, SyncHolderSeesItsObjectGoAway) {
  auto* object = new Counted;
  // The holder starts with one count, so together with AddRef it takes two Release calls to free
  // it.
  auto* handle = new qvk::TNsync_ref_object<Counted>(object);
  handle->AddRef();  // a second user
  EXPECT_EQ(handle->GetObject(), object);
  // The owner deletes the object and clears the handle first.
  handle->SetObject(nullptr);
  delete object;
  EXPECT_TRUE(handle->IsEmpty());
  handle->Release();
  handle->Release();  // the last count frees the holder, never the object
  EXPECT_EQ(Counted::destroyed, 1);
}

}  // namespace
