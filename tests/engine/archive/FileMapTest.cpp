/*
 * Loads files and packed archives by name through two maps that share one file system, and checks
 * the handles, reference counts, callbacks and refusals that callers see. A queued load stays a
 * request until RunFrames has pumped the file system, while an immediate load is finished when the
 * call returns. Callbacks go to a log reached through a static pointer, which the tests read back
 * afterwards. A test has to release what it loaded, because teardown expects both maps to be empty
 * before it destroys them and then the file system.
 */
#include <gtest/gtest.h>
#include "AssertRecorder.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../support/ScratchFolder.h"
#include "Gam_CNFileSys.h"
#include "Gam_CNPkdFileMap.h"
#include "Gam_CNSharedFileMap.h"
#include "LeBytes.h"
#include "PkdfWriter.h"
#include "Sys_CustomAssert.h"

namespace {

using qvk::CNPkdFileHandle;
using qvk::CNSharedFileHandle;
using zorvtest::BuildPkdf;
using zorvtest::PkdfMember;

constexpr char kKey[] = "brim tav";

// Members as a sound pack holds them: a mixed-case path, one without data.
const std::vector<PkdfMember> kMembers = {
    {"Se\\Hit01.WAV", std::string(4001, 'w')},
    {"none.dat", ""},
    {"list.txt", "track list"},
};

std::string Member(const CNPkdFileHandle* pPkd, const char* name) {
  uint32_t size = 0;
  const BYTE* data = pPkd->GetFileData(name, &size);
  return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string("<none>");
}

// Reads the record's whole buffer, whatever its state, so it also shows the raw bytes of a refused
// archive. The record must hold data, since the pointer is not checked.
std::string Bytes(const qvk::CNFileMapRecord* pRecord) {
  return std::string(reinterpret_cast<const char*>(pRecord->GetData()), pRecord->GetSize());
}

// What the users' callbacks saw, in order.
struct CallbackLog {
  // The record is kept as a pointer to the common base, so that one log can hold calls for both
  // kinds of handle.
  struct Call {
    const qvk::CNFileMapRecord* record;
    void* value;
    std::thread::id thread;
  };
  std::vector<Call> calls;

  // One body for both handle types. It is passed as a plain function pointer and the user value is
  // taken up by the test's tag, so the log has to be found through the static pointer.
  template <class TRecord>
  static void Record(TRecord* pRecord, void* pValue) {
    s_pLog->calls.push_back({pRecord, pValue, std::this_thread::get_id()});
  }
  static CallbackLog* s_pLog;
};
CallbackLog* CallbackLog::s_pLog = nullptr;

// Makes a small number into an opaque tag for a callback. It is only compared, never dereferenced.
void* Value(int n) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(n));
}

class FileMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvk::NSetAssertOptions(11);
    CallbackLog::s_pLog = &m_log;
    m_pFs = std::make_unique<qvk::CNFileSys>(0.6f, 0xC00000, 1024, 256, 180);
    // A failure here skips the test body, but TearDown still runs.
    ASSERT_EQ(m_pFs->Create({}, "data", nullptr), 0);
    m_shared.Create(m_pFs.get());
    m_pkd.Create(m_pFs.get(), kKey);
  }
  void TearDown() override {
    // The counts are read before Destroy, because destroying a map empties it even while records
    // are held. The file system goes last, since both maps were created with a pointer to it.
    EXPECT_EQ(m_shared.GetRecordNum(), 0u);
    EXPECT_EQ(m_pkd.GetRecordNum(), 0u);
    m_shared.Destroy();
    m_pkd.Destroy();
    m_pFs->Destroy();
    CallbackLog::s_pLog = nullptr;
  }

  // The handle starts as null, so a refused load shows as a null result. On success the caller
  // holds one reference and must release it, also when a shared load returns a record that was
  // already there.
  CNPkdFileHandle* LoadPkd(const char* name, bool shared, bool immediate, int value = 0) {
    CNPkdFileHandle* pPkd = nullptr;
    m_pkd.LoadPkd(&pPkd, name, shared, &CallbackLog::Record<CNPkdFileHandle>, Value(value), immediate);
    return pPkd;
  }
  CNSharedFileHandle* LoadFile(const char* name, bool shared, bool immediate, int value = 0) {
    CNSharedFileHandle* pFile = nullptr;
    m_shared.LoadFile(&pFile, name, shared, &CallbackLog::Record<CNSharedFileHandle>, Value(value),
                      immediate);
    return pFile;
  }

  // Runs frames until the file system has no request left.
  void RunFrames() {
    // The limit makes a stuck request fail the test instead of hanging it. The loop sleeps only
    // when Update had nothing to do, which leaves the worker time to read.
    for (int frame = 0; frame < 200000 && m_pFs->GetRequestNum() > 0; ++frame) {
      if (m_pFs->Update() == qvk::NFS_UPDATE_NONE) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_EQ(m_pFs->GetRequestNum(), 0u);
  }

  // Declared first and so destroyed last: the folder outlives the file system and the maps that
  // read from it.
  ScratchFolder m_scratch;
  CallbackLog m_log;
  std::unique_ptr<qvk::CNFileSys> m_pFs;
  qvk::CNSharedFileMap m_shared;
  qvk::CNPkdFileMap m_pkd;
};

TEST_F(FileMapTest, QueuedArchiveLoadsInLaterFramesAndGivesItsMembers) {
  // Each of the two passes asks for an empty and a null name, which makes four reports.
  testsupport::ExpectAssert("Gam_CNPkdFileHandle.cpp: pszFileName != 0 && pszFileName[0] != '\\0'", 4);
  testsupport::ExpectAssert("Gam_CNPkdFileHandle.cpp: 0", 4);
  for (bool encipher : {true, false}) {
    SCOPED_TRACE(encipher ? "enciphered" : "plain");
    // The fixture's log lasts through both passes, so without this the second would count the
    // first one's call.
    m_log.calls.clear();
    m_scratch.Write("data/se/pack.pkd", BuildPkdf(kMembers, {kKey, encipher}));
    CNPkdFileHandle* pPkd = LoadPkd("se\\pack.pkd", true, false, 5);
    ASSERT_NE(pPkd, nullptr);
    // No frame has run yet, so the handle exists but is only a request. Lookups must answer "not
    // found" instead of touching data that has not arrived.
    EXPECT_FALSE(pPkd->IsReady());
    EXPECT_EQ(pPkd->FindEntry("list.txt"), -1);  // not loaded yet
    EXPECT_EQ(pPkd->GetEntryData(0), nullptr);
    EXPECT_TRUE(m_log.calls.empty());

    RunFrames();
    ASSERT_EQ(m_log.calls.size(), 1u);
    EXPECT_EQ(m_log.calls[0].record, pPkd);
    EXPECT_EQ(m_log.calls[0].value, Value(5));
    // The read is done by a worker, but the callback runs on the thread that calls Update.
    EXPECT_EQ(m_log.calls[0].thread, std::this_thread::get_id());
    ASSERT_TRUE(pPkd->IsReady());
    EXPECT_EQ(pPkd->GetFailure(), qvk::NPKD_FAIL_NONE);

    EXPECT_EQ(pPkd->FindEntry("se\\hit01.wav"), 0);  // any case
    EXPECT_EQ(pPkd->FindEntry("SE\\HIT01.wav"), 0);
    EXPECT_EQ(pPkd->FindEntry("LIST.TXT"), 2);
    EXPECT_EQ(Member(pPkd, "se\\Hit01.Wav"), kMembers[0].data);
    EXPECT_EQ(Member(pPkd, "list.txt"), "track list");
    EXPECT_EQ(Member(pPkd, "none.dat"), "<none>");  // an entry without data
    EXPECT_EQ(Member(pPkd, "missing.txt"), "<none>");
    EXPECT_EQ(pPkd->FindEntry("missing.txt"), -1);
    EXPECT_EQ(pPkd->FindEntry(""), -1);
    EXPECT_EQ(pPkd->FindEntry(nullptr), -1);
    // With three members the valid indexes are 0 to 2, so 3 and -1 are the nearest wrong ones on
    // either side.
    EXPECT_EQ(pPkd->GetEntryData(3), nullptr);  // the entry count
    EXPECT_EQ(pPkd->GetEntryData(-1), nullptr);
    // The last release drops the record. If it stayed, the second pass would get this archive
    // again by its shared name instead of the file it has just written.
    EXPECT_EQ(pPkd->Release(), 0);
    EXPECT_EQ(m_pkd.GetRecordNum(), 0u);
  }
}

TEST_F(FileMapTest, ImmediateLoadRunsTheCallbackBeforeItReturns) {
  m_scratch.Write("data/pack.pkd", BuildPkdf(kMembers));
  m_scratch.Write("data/file.bin", "whole file");
  CNPkdFileHandle* pPkd = LoadPkd("pack.pkd", true, true, 1);
  ASSERT_NE(pPkd, nullptr);
  // RunFrames is not called in this test, so the callback can only have run inside the load
  // itself.
  ASSERT_EQ(m_log.calls.size(), 1u);
  EXPECT_EQ(m_log.calls[0].record, pPkd);
  EXPECT_TRUE(pPkd->IsReady());
  EXPECT_EQ(pPkd->GetRefCount(), 1);
  EXPECT_EQ(Member(pPkd, "list.txt"), "track list");

  CNSharedFileHandle* pFile = LoadFile("file.bin", true, true, 2);
  ASSERT_NE(pFile, nullptr);
  ASSERT_EQ(m_log.calls.size(), 2u);
  EXPECT_EQ(m_log.calls[1].record, pFile);
  EXPECT_EQ(m_log.calls[1].value, Value(2));
  EXPECT_TRUE(pFile->IsReady());
  EXPECT_EQ(Bytes(pFile), "whole file");
  EXPECT_EQ(pFile->GetRefCount(), 1);
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);
  EXPECT_EQ(pFile->Release(), 0);
  EXPECT_EQ(pPkd->Release(), 0);
}

TEST_F(FileMapTest, SharedLoadsShareOneRecordAndUniqueLoadsDoNot) {
  m_scratch.Write("data/a.bin", "shared bytes");
  CNSharedFileHandle* pFirst = LoadFile("a.bin", true, false, 1);
  CNSharedFileHandle* pSecond = LoadFile("a.bin", true, false, 2);
  ASSERT_NE(pFirst, nullptr);
  EXPECT_EQ(pSecond, pFirst);
  EXPECT_EQ(pFirst->GetRefCount(), 2);
  CNSharedFileHandle* pUnique1 = LoadFile("a.bin", false, false, 3);
  CNSharedFileHandle* pUnique2 = LoadFile("a.bin", false, false, 4);
  ASSERT_NE(pUnique1, nullptr);
  ASSERT_NE(pUnique2, nullptr);
  EXPECT_NE(pUnique1, pFirst);
  EXPECT_NE(pUnique1, pUnique2);
  EXPECT_EQ(m_shared.GetRecordNum(), 3u);
  EXPECT_EQ(m_pFs->GetRequestNum(), 3u);  // one load for the shared name

  RunFrames();
  // Two callbacks were registered on the shared record and one on each unique record. They are
  // counted by record, so the test does not depend on the order in which the three loads finish.
  ASSERT_EQ(m_log.calls.size(), 4u);
  int firstCalls = 0;
  for (const auto& call : m_log.calls) firstCalls += call.record == pFirst;
  EXPECT_EQ(firstCalls, 2);
  for (CNSharedFileHandle* pFile : {pFirst, pUnique1, pUnique2}) EXPECT_EQ(Bytes(pFile), "shared bytes");

  // A name already loaded: the new callback runs before LoadFile returns.
  m_log.calls.clear();
  CNSharedFileHandle* pThird = LoadFile("a.bin", true, false, 9);
  EXPECT_EQ(pThird, pFirst);
  ASSERT_EQ(m_log.calls.size(), 1u);
  EXPECT_EQ(m_log.calls[0].value, Value(9));
  EXPECT_EQ(m_pFs->GetRequestNum(), 0u);

  // Release returns the references that are left. Three shared loads gave three, so the results
  // are 2, 1 and 0, and the record stays in the map until the last.
  EXPECT_EQ(pFirst->Release(), 2);
  EXPECT_EQ(pSecond->Release(), 1);
  EXPECT_EQ(m_shared.GetRecordNum(), 3u);
  EXPECT_EQ(pThird->Release(), 0);
  EXPECT_EQ(pUnique1->Release(), 0);
  EXPECT_EQ(pUnique2->Release(), 0);
}

TEST_F(FileMapTest, DamagedArchivesAreRefused) {
  // Eight of the nine cases fail the head check and each is loaded twice, immediate and queued: 16
  // reports.
  testsupport::ExpectAssert("Gam_Pkd.cpp: 0", 16);
  const std::string good = BuildPkdf(kMembers);
  // The cases damage entry 0 at fixed distances from this offset: the data offset at +4, the data
  // size at +8, and a byte of the member's digest at +20.
  const size_t entry0 = zorvtest::PkdfEntryOffset(good, 0);
  const struct {
    const char* name;
    std::function<void(std::string&)> damage;
    bool reseal;  // make the header digest right again
    uint32_t failure;
  } cases[] = {
      {"bad magic", [](std::string& a) { a[1] = 'X'; }, false, qvk::NPKD_FAIL_HEAD},
      {"version byte", [](std::string& a) { a[4] = 1; }, false, qvk::NPKD_FAIL_HEAD},
      {"shorter than a header", [](std::string& a) { a.resize(30); }, false, qvk::NPKD_FAIL_HEAD},
      {"truncated", [](std::string& a) { a.resize(a.size() / 2); }, false, qvk::NPKD_FAIL_HEAD},
      {"truncated index", [](std::string& a) { zorvtest::PutLE32(a, 28, 5000); }, true, qvk::NPKD_FAIL_HEAD},
      {"data offset past the end", [&](std::string& a) { zorvtest::PutLE32(a, entry0 + 4, 0x7FFFFFF0u); },
       true, qvk::NPKD_FAIL_HEAD},
      {"data size past the end", [&](std::string& a) { zorvtest::PutLE32(a, entry0 + 8, 0x10000000u); }, true,
       qvk::NPKD_FAIL_HEAD},
      {"header digest", [](std::string& a) { a[40] ^= 0x55; }, false, qvk::NPKD_FAIL_HEAD},
      {"member digest", [&](std::string& a) { a[entry0 + 20] ^= 1; }, true, qvk::NPKD_FAIL_DIGEST},
  };
  for (bool immediate : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (immediate ? " (immediate)" : " (queued)"));
      std::string archive = good;
      c.damage(archive);
      // Without a new digest the change itself would already fail the header digest, and the case
      // would not show the check it is named for.
      if (c.reseal) zorvtest::ResealPkdf(archive);
      m_scratch.Write("data/bad.pkd", archive);
      m_log.calls.clear();
      CNPkdFileHandle* pPkd = LoadPkd("bad.pkd", true, immediate);
      ASSERT_NE(pPkd, nullptr);
      RunFrames();
      EXPECT_EQ(pPkd->GetFailure(), c.failure);
      EXPECT_TRUE(pPkd->IsFailed());
      EXPECT_FALSE(pPkd->IsReady());
      // A refused head is never deciphered and its users never called; an
      // archive whose member differs calls them, but gives no member.
      if (c.failure == qvk::NPKD_FAIL_HEAD) {
        EXPECT_TRUE(m_log.calls.empty());
        EXPECT_EQ(Bytes(pPkd), archive);
      } else {
        EXPECT_EQ(m_log.calls.size(), 1u);
      }
      for (int i = 0; i < 3; ++i) EXPECT_EQ(pPkd->GetEntryData(i), nullptr);
      EXPECT_EQ(pPkd->FindEntry("list.txt"), -1);
      EXPECT_EQ(Member(pPkd, "Se\\Hit01.WAV"), "<none>");
      EXPECT_EQ(pPkd->Release(), 0);
    }
  }
}

// The header digest covers the bytes as stored, so a wrong key passes the head check. Only the
// member digests, taken over the deciphered data, show the mistake.
TEST_F(FileMapTest, ArchiveWithAnotherKeyFailsItsMemberDigests) {
  m_scratch.Write("data/pack.pkd", BuildPkdf(kMembers, {"other key", true}));
  CNPkdFileHandle* pPkd = LoadPkd("pack.pkd", true, true);
  ASSERT_NE(pPkd, nullptr);
  EXPECT_EQ(pPkd->GetFailure(), qvk::NPKD_FAIL_DIGEST);
  EXPECT_EQ(pPkd->FindEntry("list.txt"), -1);
  EXPECT_EQ(pPkd->Release(), 0);
}

TEST_F(FileMapTest, LoadsThatCannotBeRequestedGiveNothing) {
  testsupport::ExpectAssert("Gam_CNFileMapBase.cpp: ", 9);
  testsupport::ExpectAssert("Gam_CNFileMapBase.cpp: !\"CNFileSysが必要です\"");
  m_scratch.Write("data/empty.pkd", "");
  const struct {
    const char* name;
    bool immediate;
  } cases[] = {{"missing.pkd", false}, {"missing.pkd", true}, {"empty.pkd", false},
               {"empty.pkd", true},    {"", false},           {nullptr, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "null");
    EXPECT_EQ(LoadPkd(c.name, true, c.immediate), nullptr);
    EXPECT_EQ(LoadFile(c.name, false, c.immediate), nullptr);
  }
  EXPECT_TRUE(m_log.calls.empty());

  // A map without a file system loads nothing.
  m_scratch.Write("data/file.bin", "bytes");
  // This map is not the fixture's, so TearDown does not look at it and its record count is checked
  // here.
  qvk::CNSharedFileMap orphan;
  orphan.Create(nullptr);
  CNSharedFileHandle* pFile = nullptr;
  orphan.LoadFile(&pFile, "file.bin", true, nullptr, nullptr, true);
  EXPECT_EQ(pFile, nullptr);
  EXPECT_EQ(orphan.GetRecordNum(), 0u);
}

TEST_F(FileMapTest, ALoadThatFailsLaterFailsTheRecordAtItsNextSharedLoad) {
  testsupport::ExpectAssert("Gam_CNFileThread.cpp: bDataReadOK");
  testsupport::ExpectAssert("Gam_CNFileThread.cpp: \"ファイルオープンが10回失敗しました\" == 0");
  testsupport::ExpectAssert("Gam_CNFileSys.cpp: pHandle->GetStatus() == FS_STATUS_PROCESSWAIT");
  m_scratch.Write("data/gone.pkd", BuildPkdf(kMembers));
  CNPkdFileHandle* pPkd = LoadPkd("gone.pkd", true, false, 1);
  ASSERT_NE(pPkd, nullptr);
  // The file existed when the load was requested, so a handle was given. It is removed before the
  // first Update, and the failure comes only when the worker tries to open it.
  std::filesystem::remove(m_scratch.Path() / "data/gone.pkd");
  RunFrames();
  EXPECT_FALSE(pPkd->IsFailed());  // nobody has looked yet
  EXPECT_FALSE(pPkd->IsReady());

  CNPkdFileHandle* pAgain = LoadPkd("gone.pkd", true, false, 2);
  EXPECT_EQ(pAgain, pPkd);
  // The second shared load finds the old record and marks it as failed. Neither user is called,
  // yet both hold a reference and both must release it.
  EXPECT_EQ(pPkd->GetFailure(), qvk::NPKD_FAIL_LOAD);
  EXPECT_TRUE(m_log.calls.empty());
  EXPECT_EQ(pPkd->Release(), 1);
  EXPECT_EQ(pAgain->Release(), 0);
}

TEST_F(FileMapTest, RemovedCallbacksAndReleasedRecordsAreNotCalled) {
  m_scratch.Write("data/pack.pkd", BuildPkdf(kMembers));
  m_scratch.Write("data/early.bin", "released early");
  CNPkdFileHandle* pPkd = LoadPkd("pack.pkd", true, false, 1);
  CNPkdFileHandle* pSame = LoadPkd("pack.pkd", true, false, 2);
  LoadPkd("pack.pkd", true, false, 1);
  ASSERT_NE(pPkd, nullptr);
  EXPECT_EQ(pPkd->GetRefCount(), 3);
  // Callbacks are matched by their value, so this removes two of the three. It leaves the
  // reference count alone, and the two releases are still needed.
  pPkd->RemoveCallback(Value(1));  // both of the user that goes away
  EXPECT_EQ(pPkd->Release(), 2);
  EXPECT_EQ(pPkd->Release(), 1);
  // Released before its request is dispatched: the request is given up.
  CNSharedFileHandle* pEarly = LoadFile("early.bin", true, false, 3);
  ASSERT_NE(pEarly, nullptr);
  EXPECT_EQ(pEarly->Release(), 0);

  RunFrames();
  ASSERT_EQ(m_log.calls.size(), 1u);
  EXPECT_EQ(m_log.calls[0].value, Value(2));
  EXPECT_EQ(pSame->Release(), 0);

  // Released after the worker took its request: finished as cancelled.
  CNSharedFileHandle* pLate = LoadFile("early.bin", false, false, 4);
  ASSERT_NE(pLate, nullptr);
  m_pFs->Update();  // dispatched to the worker
  EXPECT_EQ(pLate->Release(), 0);
  RunFrames();
  // The log was not cleared, so the one call is still the archive's and the cancelled load added
  // none.
  EXPECT_EQ(m_log.calls.size(), 1u);
}

TEST_F(FileMapTest, ARecordReleasedAfterItsMapIsDestroyedDoesNotReachIt) {
  testsupport::ExpectAssert("Gam_CNFileMapBase.cpp: m_FileKeyMap.empty()");
  m_scratch.Write("data/file.bin", "bytes");
  CNSharedFileHandle* pFile = nullptr;
  {
    qvk::CNSharedFileMap map;
    map.Create(m_pFs.get());
    map.LoadFile(&pFile, "file.bin", true, nullptr, nullptr, true);
    ASSERT_NE(pFile, nullptr);
    map.Destroy();  // too early: reported, and the record forgets the map
    EXPECT_EQ(map.GetRecordNum(), 0u);
  }
  // The record keeps its data after the map is gone, and the last release must not reach back into
  // the destroyed map.
  EXPECT_EQ(Bytes(pFile), "bytes");
  EXPECT_EQ(pFile->Release(), 0);
}

}  // namespace
