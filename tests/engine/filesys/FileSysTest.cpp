/*
 * Runs CNFileSys against real files in a scratch folder, with its real worker thread. A queued
 * request waits until Update hands a batch to the worker; a later Update collects the finished
 * batch on the main thread, runs the callbacks and only then marks the handles complete. LoadNow
 * does the same work at once on the calling thread. Queued handles are kept in holders, which
 * carry their own count, while a handle from LoadNow belongs to the caller. Expected assertions
 * are announced before the calls that raise them.
 */
#include <Gam_CFileHandleHolder.h>
#include <Gam_CNFileSys.h>
#include <Sys_CustomAssert.h>
#include "AssertRecorder.h"

#include <layer/clock.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ScratchFolder.h"

namespace {

using qvk::CNFileHandle;
using qvk::CNFileSys;
using qvk::CNFsQueue;

// Small, so that a test reaches the suspension of the worker within a few frames.
constexpr uint32_t kTestIdleLimit = 5;

// The values repeat only after 251 bytes, so a range read from a wrong offset shows. Index 36
// gives 252 % 251 = 1 on top of the seed.
std::string Pattern(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
  return bytes;
}

// Copies the data, so the result stays valid after the handle is released.
std::string Bytes(const CNFileHandle* pHandle) {
  return std::string(reinterpret_cast<const char*>(pHandle->GetAddress()), pHandle->GetDataSize());
}

// Relies on the order of the status values: errors and cancellation must come after
// FS_STATUS_COMPLETE, or RunFrames would go on waiting for such handles.
bool IsFinished(const CNFileHandle* pHandle) {
  return pHandle->GetStatus() >= qvk::FS_STATUS_COMPLETE;
}

// What the completion callbacks saw; the callback value indexes the entry.
struct CallbackLog {
  struct Call {
    std::thread::id thread;
    uint32_t status;
    uint32_t value;
    std::string bytes;
  };
  std::vector<Call> calls;

  // Copies what the handle shows during the callback, since its status changes afterwards. The log
  // arrives as the request's user value. There is no lock, which is sound only while callbacks run
  // on the main thread; the tests check the thread they ran on.
  static void Record(CNFileSys*, CNFsQueue* pQueue, uint32_t value) {
    auto* log = static_cast<CallbackLog*>(pQueue->GetUserValue());
    const CNFileHandle* pHandle = pQueue->GetHandle();
    log->calls.push_back({std::this_thread::get_id(), pHandle->GetStatus(), value, Bytes(pHandle)});
  }
};

class FileSysTest : public ::testing::Test {
 protected:
  void SetUp() override { qvk::NSetAssertOptions(11); }

  // A file system on the folder "data" of the scratch folder.
  void Start(uint32_t budget = 0xC00000, uint32_t idleLimit = kTestIdleLimit) {
    // The budget limits how many bytes one dispatch hands to the worker. The small budgets in some
    // tests force several dispatches.
    m_pFs = std::make_unique<CNFileSys>(0.6f, budget, 1024, 256, idleLimit);
    // The empty first argument means there is no table of file IDs, so requests by ID are refused.
    ASSERT_EQ(m_pFs->Create({}, "data", nullptr), 0);
  }

  // Queues a load of the whole file into the holder, logging its callback.
  int Queue(CFileHandleHolder& holder, const char* name, uint32_t value = 0) {
    CNFileHandle* pHandle = nullptr;
    const int result =
        m_pFs->RequestLoad(&pHandle, name, 0, qvk::NFS_SIZE_WHOLE, &m_log, &CallbackLog::Record, value);
    // RequestLoad gives the caller no count of its own, so the holder adds one. Without it the
    // handle would go away with the request. After a refusal the pointer is null and the holder is
    // left empty.
    AssignFileHandle(holder, pHandle);
    return result;
  }

  // Runs frames until every handle has finished; the results of the frames
  // that did something, in order.
  std::vector<int> RunFrames(std::initializer_list<const CFileHandleHolder*> holders) {
    // Frames in which the worker is still busy are left out of the results, because their number
    // depends on timing. The frame limit gives a stuck load about ten seconds at the least; after
    // that the caller's checks fail instead of the test hanging.
    std::vector<int> results;
    auto finished = [&] {
      for (const CFileHandleHolder* holder : holders)
        if (!IsFinished(holder->Get())) return false;
      return true;
    };
    for (int frame = 0; frame < 200000 && !finished(); ++frame) {
      const int result = m_pFs->Update();
      if (result == qvk::NFS_UPDATE_NONE)
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      else
        results.push_back(result);
    }
    return results;
  }

  // Members are destroyed in reverse order, so the file system and its worker go before the log
  // and the folder they use.
  ScratchFolder m_scratch;
  CallbackLog m_log;
  std::unique_ptr<CNFileSys> m_pFs;
};

TEST_F(FileSysTest, LoadNowReadsWholeFilesAndRanges) {
  const std::string content = Pattern(1000, 'a');
  m_scratch.Write("data/sub/file.bin", content);
  Start();
  struct Case {
    uint32_t offset;
    int32_t size;
    std::string expected;
  } cases[] = {{0, qvk::NFS_SIZE_WHOLE, content},
               {0, 1000, content},
               {10, 5, content.substr(10, 5)},
               {999, 1, content.substr(999, 1)}};
  for (const Case& c : cases) {
    CNFileHandle* pHandle = nullptr;
    ASSERT_EQ(m_pFs->LoadNow(&pHandle, "sub\\file.bin", c.offset, c.size, &m_log, &CallbackLog::Record, 7),
              0);
    // LoadNow leaves the caller with the only count, so the Release below returns 0.
    EXPECT_EQ(pHandle->GetRefCount(), 1);  // the caller's
    EXPECT_EQ(pHandle->GetStatus(), qvk::FS_STATUS_COMPLETE);
    EXPECT_EQ(Bytes(pHandle), c.expected);
    EXPECT_EQ(pHandle->GetFileOfs(), c.offset);
    // The size of the whole file, even when only a range was loaded.
    EXPECT_EQ(pHandle->GetFileSize(), 1000u);
    // The name keeps the backslash form it was asked for, with the root path in front.
    EXPECT_EQ(std::string(pHandle->GetName()), std::string(m_pFs->GetRootPath()) + "sub\\file.bin");
    EXPECT_EQ(pHandle->Release(), 0);
  }
  ASSERT_EQ(m_log.calls.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(m_log.calls[i].status, qvk::FS_STATUS_PROCESSWAIT);  // 4 only after the callback
    EXPECT_EQ(m_log.calls[i].bytes, cases[i].expected);
    EXPECT_EQ(m_log.calls[i].value, 7u);
  }
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
}

TEST_F(FileSysTest, BadRequestsAreRefusedWithoutARequest) {
  // Counted twice, because RequestLoad and LoadNow both refuse the row without a handle or
  // callback.
  testsupport::ExpectAssert(
      "Gam_CNFileSys.cpp: !\"ハンドルを受け取らないのにコールバックがないのはおかしい\"", 2);
  testsupport::ExpectAssert(
      "Gam_CNFileSys.cpp: !\"FATシステムが設定されていないのでファイルＩＤは使用できない\"", 2);
  m_scratch.Write("data/empty.bin", "");
  m_scratch.Write("data/small.bin", "12345");
  Start();
  struct Case {
    const char* name;
    int32_t size;
    bool withHandle;
    int expected;
  } cases[] = {
      {"missing.bin", qvk::NFS_SIZE_WHOLE, true, qvk::NFS_ERR_FILE_SIZE},
      {"empty.bin", qvk::NFS_SIZE_WHOLE, true, qvk::NFS_ERR_SIZE},
      {"small.bin", 6, true, qvk::NFS_ERR_SIZE},
      {"small.bin", -2, true, qvk::NFS_ERR_SIZE},
      {"", qvk::NFS_SIZE_WHOLE, true, qvk::NFS_ERR_NO_NAME},
      {nullptr, qvk::NFS_SIZE_WHOLE, true, qvk::NFS_ERR_NO_NAME},
      {"small.bin", qvk::NFS_SIZE_WHOLE, false, qvk::NFS_ERR_ARGUMENT},  // no handle out, no callback
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "(null)");
    // Starts as an invalid non-null pointer, so the check below proves that a refusal writes null.
    CNFileHandle* pHandle = reinterpret_cast<CNFileHandle*>(1);
    CNFileHandle** ppHandle = c.withHandle ? &pHandle : nullptr;
    EXPECT_EQ(m_pFs->RequestLoad(ppHandle, c.name, 0, c.size, nullptr, nullptr, 0), c.expected);
    EXPECT_EQ(m_pFs->LoadNow(ppHandle, c.name, 0, c.size, nullptr, nullptr, 0), c.expected);
    if (c.withHandle) {
      EXPECT_EQ(pHandle, nullptr);
    }
  }
  CNFileHandle* pHandle = nullptr;
  // Start passed no table, so an ID cannot be turned into a name.
  EXPECT_EQ(m_pFs->RequestLoadID(&pHandle, 1, 0, qvk::NFS_SIZE_WHOLE, nullptr, nullptr, 0),
            qvk::NFS_ERR_NO_FAT);
  EXPECT_EQ(m_pFs->LoadNowID(&pHandle, 1, 0, qvk::NFS_SIZE_WHOLE, nullptr, nullptr, 0), qvk::NFS_ERR_NO_FAT);
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
  // The refused calls left nothing behind for a frame to do.
  EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
}

TEST_F(FileSysTest, QueuedLoadCompletesInLaterFramesWithItsCallbackOnTheMainThread) {
  const std::string content = Pattern(5000, 'q');
  m_scratch.Write("data/q.bin", content);
  Start();
  CFileHandleHolder holder;
  ASSERT_EQ(Queue(holder, "q.bin", 3), 0);
  EXPECT_EQ(holder->GetRefCount(), 2);  // the request's and the holder's
  EXPECT_EQ(holder->GetStatus(), qvk::FS_STATUS_WAIT);
  EXPECT_TRUE(m_log.calls.empty());

  const std::vector<int> results = RunFrames({&holder});
  // One frame hands the request to the worker, and a later one collects it and runs the callback.
  EXPECT_EQ(results, (std::vector<int>{qvk::NFS_UPDATE_DISPATCH, qvk::NFS_UPDATE_COLLECT}));
  ASSERT_EQ(m_log.calls.size(), 1u);
  EXPECT_EQ(m_log.calls[0].thread, std::this_thread::get_id());
  EXPECT_EQ(m_log.calls[0].status, qvk::FS_STATUS_PROCESSWAIT);
  EXPECT_EQ(m_log.calls[0].bytes, content);
  EXPECT_EQ(holder->GetStatus(), qvk::FS_STATUS_COMPLETE);
  EXPECT_EQ(holder->GetRefCount(), 1);
  EXPECT_EQ(Bytes(holder.Get()), content);
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
  // A further frame finds no work and does not repeat the callback.
  EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
  EXPECT_EQ(m_log.calls.size(), 1u);  // once only
}

// A loader on the worker replaces the read; its buffer becomes the handle's.
int HandOverText(CNFileSys*, qvk::CNThreadCritSec* pLock, CNFsQueue* pQueue, uint32_t value) {
  EXPECT_NE(pLock, nullptr);
  // The value chooses the outcome: 0 fails before anything is stored, so the recorded thread is
  // that of a successful run.
  if (value == 0) return -1;
  auto* thread = static_cast<std::thread::id*>(pQueue->GetUserValue());
  *thread = std::this_thread::get_id();
  auto* buffer = new BYTE[4]{'l', 'o', 'a', 'd'};
  // After this the buffer belongs to the handle, so the loader does not delete it.
  return pQueue->SetLoadBuf(buffer, 4) ? 0 : -1;
}

TEST_F(FileSysTest, LoadersRunOnTheWorkerForQueuedRequestsAndHandTheirBuffer) {
  // Raised twice, once for the failed queued load and once for the failed immediate one.
  testsupport::ExpectAssert("Gam_CNFileSys.cpp: pHandle->GetStatus() == FS_STATUS_PROCESSWAIT", 2);
  m_scratch.Write("data/x.bin", "file bytes");
  Start();
  std::thread::id loaderThread;
  CFileHandleHolder queued;
  CFileHandleHolder failed;
  CNFileHandle* pHandle = nullptr;
  // The 1 after the loader is the value passed to it and makes it succeed; the request below
  // passes 0 and fails.
  ASSERT_EQ(m_pFs->RequestLoadEx(&pHandle, &HandOverText, 1, "x.bin", 0, -1, &loaderThread, nullptr, 0), 0);
  AssignFileHandle(queued, pHandle);
  ASSERT_EQ(m_pFs->RequestLoadEx(&pHandle, &HandOverText, 0, "x.bin", 0, -1, &loaderThread, nullptr, 0), 0);
  AssignFileHandle(failed, pHandle);
  RunFrames({&queued, &failed});
  // The queued loader ran on the worker.
  EXPECT_NE(loaderThread, std::this_thread::get_id());
  EXPECT_EQ(queued->GetStatus(), qvk::FS_STATUS_COMPLETE);
  EXPECT_EQ(Bytes(queued.Get()), "load");
  EXPECT_EQ(failed->GetStatus(), qvk::FS_STATUS_ERROR_READ);
  EXPECT_EQ(failed->GetErrorStatus(), qvk::FS_STATUS_ERROR_READ);
  EXPECT_EQ(failed->GetDataSize(), 0u);

  // At once, the loader runs on the calling thread.
  ASSERT_EQ(m_pFs->LoadNowEx(&pHandle, &HandOverText, 1, "x.bin", 0, -1, &loaderThread, nullptr, 0), 0);
  EXPECT_EQ(loaderThread, std::this_thread::get_id());
  EXPECT_EQ(Bytes(pHandle), "load");
  pHandle->Release();
  // A failed immediate load returns an error code and still hands out a handle that carries the
  // status, so it has to be released too.
  EXPECT_EQ(m_pFs->LoadNowEx(&pHandle, &HandOverText, 0, "x.bin", 0, -1, &loaderThread, nullptr, 0),
            qvk::NFS_ERR_NOT_LOADED);
  EXPECT_EQ(pHandle->GetStatus(), qvk::FS_STATUS_ERROR_READ);
  pHandle->Release();
}

// Each dispatch gives buffers within the budget; a request that fits nowhere
// goes alone.
TEST_F(FileSysTest, BudgetHoldsRequestsBackToTheNextDispatch) {
  // The budget is 100 bytes. 40 + 60 fits exactly and goes in one dispatch. 80 + 80 does not, so
  // the second load waits until the first has been collected. 150 exceeds the budget on its own
  // and would wait forever if it were not allowed to go alone.
  struct Case {
    const char* name;
    std::vector<size_t> sizes;
    std::vector<int> results;
  } cases[] = {
      {"both fit", {40, 60}, {qvk::NFS_UPDATE_DISPATCH, qvk::NFS_UPDATE_COLLECT}},
      {"second waits",
       {80, 80},
       {qvk::NFS_UPDATE_DISPATCH, qvk::NFS_UPDATE_COLLECT, qvk::NFS_UPDATE_PENDING, qvk::NFS_UPDATE_COLLECT}},
      {"too big alone", {150}, {qvk::NFS_UPDATE_DISPATCH, qvk::NFS_UPDATE_COLLECT}},
      {"too big after the small",
       {150, 40},
       {qvk::NFS_UPDATE_DISPATCH, qvk::NFS_UPDATE_COLLECT, qvk::NFS_UPDATE_PENDING, qvk::NFS_UPDATE_COLLECT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(100);
    std::vector<std::unique_ptr<CFileHandleHolder>> holders;
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      const std::string name = "f" + std::to_string(i) + ".bin";
      m_scratch.Write("data/" + name, Pattern(c.sizes[i], 'b'));
      holders.push_back(std::make_unique<CFileHandleHolder>());
      CNFileHandle* pHandle = nullptr;
      ASSERT_EQ(m_pFs->RequestLoad(&pHandle, name.c_str(), 0, -1, nullptr, nullptr, 0), 0);
      AssignFileHandle(*holders.back(), pHandle);
    }
    std::vector<int> results;
    // Stops once the expected number of results has come in. Waiting and idle frames are not
    // recorded, since how many there are depends on the worker.
    for (int frame = 0; frame < 200000 && results.size() < c.results.size(); ++frame) {
      const int result = m_pFs->Update();
      if (result > qvk::NFS_UPDATE_IDLE) results.push_back(result);
      if (result == qvk::NFS_UPDATE_NONE) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    EXPECT_EQ(results, c.results);
    for (size_t i = 0; i < c.sizes.size(); ++i) {
      EXPECT_EQ(holders[i]->Get()->GetStatus(), qvk::FS_STATUS_COMPLETE);
      EXPECT_EQ(Bytes(holders[i]->Get()), Pattern(c.sizes[i], 'b'));
    }
    // The handles are released before their file system goes, and the next row starts with a new
    // one.
    holders.clear();
    m_pFs.reset();
  }
}

TEST_F(FileSysTest, AFileTheWorkerCannotOpenFailsAfterTenAttemptsAndTheNextStillLoads) {
  testsupport::ExpectAssert("Gam_CNFileThread.cpp: bDataReadOK");
  testsupport::ExpectAssert("Gam_CNFileThread.cpp: \"ファイルオープンが10回失敗しました\" == 0");
  testsupport::ExpectAssert("Gam_CNFileSys.cpp: pHandle->GetStatus() == FS_STATUS_PROCESSWAIT");
  // Both files exist when they are requested, because a request for a missing file is refused at
  // once and would not reach the worker.
  m_scratch.Write("data/gone.bin", "soon gone");
  m_scratch.Write("data/kept.bin", "kept");
  Start();
  // With the test clock the worker's pauses between attempts are recorded, so their number can be
  // checked.
  layer::UseTestClock(true);
  CNFileHandle* pHandle = nullptr;
  CFileHandleHolder gone;
  CFileHandleHolder kept;
  ASSERT_EQ(m_pFs->RequestLoad(&pHandle, "gone.bin", 0, -1, nullptr, nullptr, 0), 0);
  AssignFileHandle(gone, pHandle);
  ASSERT_EQ(m_pFs->RequestLoad(&pHandle, "kept.bin", 0, -1, nullptr, nullptr, 0), 0);
  AssignFileHandle(kept, pHandle);
  // Removed after the request was accepted and before the first frame dispatches it, so it is the
  // worker's open that fails.
  std::filesystem::remove(m_scratch.Path() / "data/gone.bin");
  // Throws away anything recorded so far, so that only the retries are counted.
  layer::TakeTestClockSleeps();

  RunFrames({&gone, &kept});
  // Ten failed attempts, with a pause of 1 after each one.
  EXPECT_EQ(layer::TakeTestClockSleeps(), std::vector<uint32_t>(10, 1));
  layer::UseTestClock(false);
  EXPECT_EQ(gone->GetStatus(), qvk::FS_STATUS_ERROR_READ);
  EXPECT_EQ(gone->GetDataSize(), 0u);
  // Both requests were waiting together, and the failure of the first does not hold up the second.
  EXPECT_EQ(kept->GetStatus(), qvk::FS_STATUS_COMPLETE);
  EXPECT_EQ(Bytes(kept.Get()), "kept");
}

TEST_F(FileSysTest, ReleaseRequestCancelsWhereverTheRequestIs) {
  testsupport::ExpectAssert("Gam_CNFileSys.cpp: 0");
  m_scratch.Write("data/a.bin", Pattern(64, 'c'));
  Start();
  CFileHandleHolder waiting;
  ASSERT_EQ(Queue(waiting, "a.bin"), 0);
  // The request has not been dispatched, so it is taken out of the wait list, and the holder's
  // count is the one that remains.
  EXPECT_EQ(m_pFs->ReleaseRequest(waiting.Get()), 1);
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);  // left the wait list at once
  EXPECT_EQ(waiting->GetRefCount(), 1);
  EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
  // A second cancellation of the same handle raises the announced assertion and returns 5 instead
  // of 1.
  EXPECT_EQ(m_pFs->ReleaseRequest(waiting.Get()), 5);
  EXPECT_EQ(m_pFs->ReleaseRequest(nullptr), qvk::NFS_ERR_NULL_HANDLE);

  // Handed to the worker: finished as cancelled whether or not it was read.
  CFileHandleHolder handed;
  ASSERT_EQ(Queue(handed, "a.bin"), 0);
  int result = qvk::NFS_UPDATE_NONE;
  while ((result = m_pFs->Update()) == qvk::NFS_UPDATE_NONE) std::this_thread::yield();
  ASSERT_EQ(result, qvk::NFS_UPDATE_DISPATCH);
  // The worker may be reading the file at this moment, so the request cannot simply be removed. It
  // is finished as cancelled when its batch is collected, which is why frames have to run before
  // the status is checked.
  EXPECT_EQ(m_pFs->ReleaseRequest(handed.Get()), 1);
  RunFrames({&handed});
  EXPECT_EQ(handed->GetStatus(), qvk::FS_STATUS_CANCEL);
  // The handle holds no data even if the read had already succeeded, and no callback is made.
  EXPECT_EQ(handed->GetAddress(), nullptr);
  EXPECT_TRUE(m_log.calls.empty());
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
}

TEST_F(FileSysTest, WorkerIsSuspendedAfterIdleFramesAndWokenByNewWork) {
  m_scratch.Write("data/w.bin", "wake");
  Start();
  qvk::CNFileThread& worker = m_pFs->GetFileThread();
  ASSERT_TRUE(worker.WaitIdle(qvk::NFS_WAIT_TIMEOUT));  // a worker is suspended only once idle
  // Four idle frames stay under the limit of 5; the fifth, below, suspends the worker.
  for (uint32_t i = 1; i < kTestIdleLimit; ++i) EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
  EXPECT_FALSE(worker.IsSuspended());
  EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
  EXPECT_TRUE(worker.IsSuspended());
  // Further idle frames leave it suspended.
  EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
  EXPECT_TRUE(worker.IsSuspended());

  CFileHandleHolder holder;
  ASSERT_EQ(Queue(holder, "w.bin"), 0);
  // Dispatching the new request resumes the worker; otherwise the load would not finish.
  RunFrames({&holder});
  EXPECT_FALSE(worker.IsSuspended());
  EXPECT_EQ(holder->GetStatus(), qvk::FS_STATUS_COMPLETE);
  EXPECT_EQ(Bytes(holder.Get()), "wake");
  // The count starts again after work.
  for (uint32_t i = 1; i < kTestIdleLimit; ++i) m_pFs->Update();
  EXPECT_FALSE(worker.IsSuspended());
  // This is the fifth idle frame since the load, so the count did not carry on from before it.
  m_pFs->Update();
  EXPECT_TRUE(worker.IsSuspended());
  m_pFs->Destroy();  // resumes the suspended worker so that it can end
  EXPECT_FALSE(worker.IsExecute());
}

// Holds the worker inside a loader until the test lets it go.
std::atomic<int> g_loaderState{0};  // 1 inside, 2 let go

int BlockingLoader(CNFileSys*, qvk::CNThreadCritSec*, CNFsQueue*, uint32_t) {
  g_loaderState = 1;
  while (g_loaderState != 2) std::this_thread::sleep_for(std::chrono::microseconds(100));
  return 0;
}

TEST_F(FileSysTest, ABusyWorkerTakesNoNewBatchAndItsBatchIsNotCollected) {
  m_scratch.Write("data/b.bin", "busy");
  Start();
  // The state is global and outlives a test run, so it is set back first.
  g_loaderState = 0;
  CFileHandleHolder blocked;
  CNFileHandle* pHandle = nullptr;
  // The 0 after the loader is just its unused value; the callback is there to show that it is not
  // run early.
  ASSERT_EQ(
      m_pFs->RequestLoadEx(&pHandle, &BlockingLoader, 0, "b.bin", 0, -1, &m_log, &CallbackLog::Record, 0), 0);
  AssignFileHandle(blocked, pHandle);
  int result = qvk::NFS_UPDATE_NONE;
  while ((result = m_pFs->Update()) == qvk::NFS_UPDATE_NONE) std::this_thread::yield();
  ASSERT_EQ(result, qvk::NFS_UPDATE_DISPATCH);
  while (g_loaderState != 1) std::this_thread::yield();

  qvk::CNFileThread& worker = m_pFs->GetFileThread();
  EXPECT_EQ(worker.GetStatus(), qvk::NFT_STATUS_WORK);
  EXPECT_FALSE(worker.IsIdle());
  qvk::CNFsQueueList other;
  // A busy worker refuses a batch, both in this form and in the one below.
  EXPECT_FALSE(worker.Request(&other, 0, false, 0));
  EXPECT_FALSE(worker.Request(&other, 0, true, 5));
  CFileHandleHolder queued;
  ASSERT_EQ(Queue(queued, "b.bin", 1), 0);
  // Frames can neither collect the running batch nor dispatch the new request, so they return
  // NFS_UPDATE_NONE.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_NONE);
  EXPECT_EQ(blocked->GetStatus(), qvk::FS_STATUS_WAIT);
  EXPECT_TRUE(m_log.calls.empty());

  // The loader has to be let go before WaitAll, because WaitAll waits for the batch it is holding
  // up.
  g_loaderState = 2;
  m_pFs->WaitAll(false);  // the finished batch only
  EXPECT_EQ(blocked->GetStatus(), qvk::FS_STATUS_COMPLETE);
  EXPECT_EQ(queued->GetStatus(), qvk::FS_STATUS_WAIT);
  // With true, requests that have not been dispatched yet are loaded as well.
  m_pFs->WaitAll(true);
  EXPECT_EQ(queued->GetStatus(), qvk::FS_STATUS_COMPLETE);
  ASSERT_EQ(m_log.calls.size(), 2u);
  // The second call belongs to the request that was queued while the worker was busy.
  EXPECT_EQ(m_log.calls[1].bytes, "busy");
}

TEST_F(FileSysTest, WaitAllLoadsEveryQueuedRequest) {
  constexpr int kFiles = 40;  // more than one pool block, several dispatches
  std::vector<std::unique_ptr<CFileHandleHolder>> holders;
  for (int i = 0; i < kFiles; ++i) m_scratch.Write("data/" + std::to_string(i), Pattern(30 + i, 'w'));
  // The files are 30 to 69 bytes long, 1980 together, so a budget of 200 needs at least ten
  // dispatches.
  Start(200);
  for (int i = 0; i < kFiles; ++i) {
    holders.push_back(std::make_unique<CFileHandleHolder>());
    ASSERT_EQ(Queue(*holders.back(), std::to_string(i).c_str(), i), 0);
  }
  m_pFs->WaitAll(true);
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
  ASSERT_EQ(m_log.calls.size(), static_cast<size_t>(kFiles));
  for (const CallbackLog::Call& call : m_log.calls) {
    EXPECT_EQ(call.thread, std::this_thread::get_id());
    // The callback value is the file's number and gives its length, so the check does not depend
    // on the order of completion.
    EXPECT_EQ(call.bytes, Pattern(30 + call.value, 'w'));
  }
  for (const auto& holder : holders) EXPECT_EQ(holder->Get()->GetStatus(), qvk::FS_STATUS_COMPLETE);
  EXPECT_EQ(m_pFs->Update(), qvk::NFS_UPDATE_IDLE);
}

TEST_F(FileSysTest, DestroyGivesUpQueuedRequestsAndHandlesOutliveIt) {
  m_scratch.Write("data/d.bin", "d");
  Start();
  CFileHandleHolder holder;
  ASSERT_EQ(Queue(holder, "d.bin"), 0);
  // The queued request is given up without its callback, and its count on the handle is dropped.
  m_pFs->Destroy();
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
  EXPECT_EQ(holder->GetRefCount(), 1);
  EXPECT_EQ(holder->GetAddress(), nullptr);
  EXPECT_TRUE(m_log.calls.empty());
  // The handle can still be released after the file system has been destroyed, so holders need not
  // be emptied first.
  ReleaseFileHandle(holder);
  EXPECT_TRUE(holder.IsNull());
}

TEST_F(FileSysTest, NamesAreJoinedToTheRootUnlessTheyStandAlone) {
  // Raised twice at the end, once for the empty name and once for null.
  testsupport::ExpectAssert("Gam_CNFileSys.cpp: pszName != 0 && pszName[0] != '\\0'", 2);
  Start();
  const std::string root = m_pFs->GetRootPath();
  ASSERT_FALSE(root.empty());
  // Joining is plain concatenation, so the root has to end with a separator.
  EXPECT_EQ(root.back(), '\\');
  char joined[MAX_PATH];
  ASSERT_TRUE(m_pFs->MakeFullPath(joined, MAX_PATH, "a.bin"));
  EXPECT_EQ(std::string(joined), root + "a.bin");
  // A name stands alone when it starts with a slash, a drive, or a dot and a slash. A single "."
  // or a single backslash does not count and is joined to the root.
  struct Case {
    const char* name;
    bool asIs;
  } cases[] = {{"./x.bin", true},      {".\\x.bin", true},  {"/abs/x.bin", true},
               {"\\abs\\x.bin", true}, {"c:\\x.bin", true}, {"x.bin", false},
               {".", false},           {"\\", false},       {"sub\\x.bin", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    char expected[MAX_PATH];
    // Names that stand alone come back exactly as given. Joined ones are normalised, so _fullpath
    // produces the expected text.
    if (c.asIs)
      std::strcpy(expected, c.name);
    else
      ASSERT_NE(_fullpath(expected, (root + c.name).c_str(), MAX_PATH), nullptr);
    EXPECT_EQ(m_pFs->GetFullPathString(c.name), expected);
  }
  EXPECT_EQ(m_pFs->GetFullPathString(""), "");
  EXPECT_EQ(m_pFs->GetFullPathString(nullptr), "");
}

TEST_F(FileSysTest, NamesThatStandAloneLoadFromOutsideTheRoot) {
  m_scratch.Write("outside.bin", "out");
  m_scratch.Write("data/inside.bin", "in");
  Start();
  CNFileHandle* pHandle = nullptr;
  // The leading dot refers to the current folder, which is the scratch folder and not the root
  // "data".
  ASSERT_EQ(m_pFs->LoadNow(&pHandle, ".\\outside.bin", 0, -1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Bytes(pHandle), "out");
  pHandle->Release();
  const std::string absolute = (m_scratch.Path() / "data" / "inside.bin").string();
  ASSERT_EQ(m_pFs->LoadNow(&pHandle, absolute.c_str(), 0, -1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(Bytes(pHandle), "in");
  pHandle->Release();
  EXPECT_EQ(m_pFs->GetFileSize("inside.bin"), 2u);
  // Without the prefix the same name is looked for under the root, where it does not exist.
  EXPECT_EQ(m_pFs->GetFileSize("outside.bin"), 0xFFFFFFFFu);
}

// A table of three IDs, 10 to 12, each naming "id<n>.bin".
class FakeFat : public qvk::CNFatIface {
 public:
  // The flag is what Open will return, so one class serves both the working and the refused table.
  explicit FakeFat(bool opens) : m_opens(opens) {}
  bool Open(const char* pszPath) override {
    openedPath = pszPath;
    return m_opens;
  }
  void Close() override { closed = true; }
  const char* GetFileName(int nFileID) override {
    // Kept in a member because the caller gets a pointer into it; the next call overwrites it.
    m_name = "id" + std::to_string(nFileID) + ".bin";
    return m_name.c_str();
  }
  int GetMinFileID() override { return 10; }
  int GetMaxFileID() override { return 12; }

  std::string openedPath;
  bool closed = false;

 private:
  bool m_opens;
  std::string m_name;
};

TEST_F(FileSysTest, FileIdsGoThroughTheTable) {
  testsupport::ExpectAssert(
      "Gam_CNFileSys.cpp: nFileID >= m_FatIface->GetMinFileID() && nFileID <= m_FatIface->GetMaxFileID()", 2);
  m_scratch.Write("data/id11.bin", "eleven");
  // The raw pointer is for inspection only. The reference in fat keeps the object alive after
  // Destroy, so closed can still be read.
  auto* pFat = new FakeFat(true);
  qvk::TNref_ptr<qvk::CNFatIface> fat(pFat);
  m_pFs = std::make_unique<CNFileSys>(0.6f, 1024, 1024, 256, kTestIdleLimit);
  ASSERT_EQ(m_pFs->Create(fat, "data", "table.fat"), 0);
  // The name of the table is joined to the root like that of any other file.
  EXPECT_EQ(pFat->openedPath, std::string(m_pFs->GetRootPath()) + "table.fat");
  CNFileHandle* pHandle = nullptr;
  // 9 and 13 lie just outside the table's range of 10 to 12, and each raises the announced
  // assertion once.
  EXPECT_EQ(m_pFs->LoadNowID(&pHandle, 9, 0, -1, nullptr, nullptr, 0), qvk::NFS_ERR_ID_RANGE);
  EXPECT_EQ(m_pFs->RequestLoadID(&pHandle, 13, 0, -1, nullptr, nullptr, 0), qvk::NFS_ERR_ID_RANGE);
  ASSERT_EQ(m_pFs->LoadNowID(&pHandle, 11, 0, -1, nullptr, nullptr, 0), 0);
  EXPECT_EQ(pHandle->GetFileID(), 11u);
  EXPECT_EQ(Bytes(pHandle), "eleven");
  pHandle->Release();
  CFileHandleHolder queued;
  // Three bytes from offset 2 of "eleven" are "eve".
  ASSERT_EQ(m_pFs->RequestLoadID(&pHandle, 11, 2, 3, nullptr, nullptr, 0), 0);
  AssignFileHandle(queued, pHandle);
  RunFrames({&queued});
  EXPECT_EQ(Bytes(queued.Get()), "eve");
  ReleaseFileHandle(queued);
  m_pFs->Destroy();
  EXPECT_TRUE(pFat->closed);

  CNFileSys refused(0.6f, 1024, 1024, 256, kTestIdleLimit);
  // A table that cannot be opened makes Create fail.
  EXPECT_EQ(refused.Create(qvk::TNref_ptr<qvk::CNFatIface>(new FakeFat(false)), "data", "table.fat"),
            qvk::NFS_ERR_FAT_OPEN);
}

TEST(FileHandleHolder, HoldsOneCountOfOneHandle) {
  qvk::NSetAssertOptions(11);
  ScratchFolder scratch;
  scratch.Write("data/h.bin", "h");
  CNFileSys fs(0.6f, 1024, 1024, 256, kTestIdleLimit);
  ASSERT_EQ(fs.Create({}, "data", nullptr), 0);
  CNFileHandle* pFirst = nullptr;
  CNFileHandle* pSecond = nullptr;
  ASSERT_EQ(fs.LoadNow(&pFirst, "h.bin", 0, -1, nullptr, nullptr, 0), 0);
  // A second load of the same file gives a separate handle with its own count.
  ASSERT_EQ(fs.LoadNow(&pSecond, "h.bin", 0, -1, nullptr, nullptr, 0), 0);
  // The count is now 2: one from LoadNow and this one.
  pFirst->AddRef();  // kept alive past the holder's release below
  {
    CFileHandleHolder holder;
    AssignFileHandle(holder, pFirst);
    // A second count here would be lost, because the holder gives back just one.
    AssignFileHandle(holder, pFirst);  // the same handle: no second count
    EXPECT_EQ(pFirst->GetRefCount(), 3);
    // The first handle goes from 3 to 2, and the second from 1 to 2.
    AssignFileHandle(holder, pSecond);  // lets the first go
    EXPECT_EQ(pFirst->GetRefCount(), 2);
    EXPECT_EQ(pSecond->GetRefCount(), 2);
    AssignFileHandle(holder, nullptr);
    EXPECT_TRUE(holder.IsNull());
    EXPECT_EQ(pSecond->GetRefCount(), 1);
    // Assigned again so that the end of the scope has a count to give back.
    AssignFileHandle(holder, pSecond);
  }  // the holder's count goes with it
  EXPECT_EQ(pSecond->GetRefCount(), 1);
  EXPECT_EQ(pFirst->Release(), 1);
  EXPECT_EQ(pFirst->Release(), 0);
  EXPECT_EQ(pSecond->Release(), 0);
  fs.Destroy();
}

}  // namespace
