// The standard texture: its ways of creation, keys, size rules and failure
// reports, and its pixels across a device reset and a device re-creation.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"
#include "ScratchFolder.h"

#include <DX9_CNDxDeviceObjSetContainer.h>
#include <DX9_CNDxStdTexture.h>
#include <Sys_CNLZComp.h>
#include <Sys_CNLzComp2.h>
#include <Sys_ExNameCRC.h>

#include <memory>

namespace {

using testsupport::ExpectAssert;

// Four A8R8G8B8 texels, 2 x 2.
const uint32_t kTexels[4] = {0xFF102030, 0x80FF0000, 0x0000FF00, 0xFFFFFFFF};

// Checks that textures hold the same pixels after creation, after ResetDevice and after
// RecreateDevice. Make hands out textures that the fixture keeps until TearDown, and kTexels is
// the shared content, so comparing Pixels with Expected shows whether an image came back intact.
// Depending on pool and flags, a texture stays untouched, gets its pixels back from memory or is
// read again from a file. Refused calls are checked through the return code and the texts recorded
// in Errors().
class StdTexture : public GraphicsFixture {
 protected:
  // The reference taken here belongs to the fixture and is given back in TearDown, so a test must
  // not drop it itself. Calling Release on the returned pointer reaches the texture's own reset
  // instead.
  qvk::CNDxStdTexture* Make() {
    auto* texture = new qvk::CNDxStdTexture(&graphics_);
    texture->AddRef();
    m_Textures.push_back(texture);
    return texture;
  }
  void TearDown() override {
    // The counted release of the device object, not the texture's own reset.
    for (qvk::CNDxDeviceObj* texture : m_Textures) texture->Release();
    // Comes last because the textures were built on graphics_, which has to outlive them.
    GraphicsFixture::TearDown();
  }
  std::vector<uint32_t> Pixels(qvk::CNDxStdTexture* texture) { return Texels(texture->GetD3DTexture()); }
  std::vector<uint32_t> Expected() const { return std::vector<uint32_t>(kTexels, kTexels + 4); }
  // kTexels as a 2 x 2 A8R8G8B8 BMP-free source: a 32-bit BMP with an alpha mask.
  static std::string Bmp32() {
    std::string f = "BM";
    // Appends the low n bytes of v, lowest first, so the file is little-endian whatever the host
    // order.
    auto put = [&f](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) f.push_back(char(v >> (8 * i)));
    };
    // File size 86 is the 14-byte file header, the 56-byte info header and 16 bytes of pixels; the
    // pixels start at 14 + 56 = 70. The height 0xFFFFFFFE is -2, which marks the rows as stored
    // top first, in the order of kTexels.
    for (uint32_t v : {70u + 16u, 0u, 70u, 56u, 2u, 0xFFFFFFFEu}) put(v, 4);  // top-down
    put(1, 2);
    put(32, 2);
    put(3, 4);  // bit fields
    // 34 bytes are written so far; the 20 zero bytes fill the rest of the basic 40-byte info
    // header, so that the masks start at 14 + 40 = 54.
    f.resize(54, '\0');
    // Red, green, blue and alpha masks in that order. They match the A8R8G8B8 layout, so the
    // texels can be stored unchanged.
    for (uint32_t v : {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u}) put(v, 4);
    for (uint32_t texel : kTexels) put(texel, 4);
    return f;
  }

  // Every entry carries the one reference taken in Make.
  std::vector<qvk::CNDxStdTexture*> m_Textures;
};

TEST_F(StdTexture, EmptyTexturesHavePowerOfTwoSizesAndKeysOfTheirOwn) {
  qvk::CNDxStdTexture* bad = Make();
  // Only the width breaks the rule: 100 is no power of two, while 64 is. A refused texture must
  // also stay out of the container, which the count of 2 below relies on.
  EXPECT_EQ(bad->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A8R8G8B8, 100, 64, 0),
            qvk::GRAPHICS_ERR_NOT_POW2);
  EXPECT_FALSE(bad->IsLoaded());
  EXPECT_EQ(bad->GetContainer(), nullptr);
  qvk::CNDxStdTexture* a = Make();
  qvk::CNDxStdTexture* b = Make();
  ASSERT_EQ(a->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A8R8G8B8, 64, 32, 0), S_OK);
  ASSERT_EQ(b->CreateTextureNull(0, D3DPOOL_MANAGED, D3DFMT_A8R8G8B8, 64, 32, 0), S_OK);
  EXPECT_TRUE(a->IsLoaded());
  EXPECT_EQ(*a->GetKeyName(), "null");
  // Both textures share the name "null", so the kind has to tell their keys apart. It grows by one
  // per empty texture, hence a and b must be created directly after each other.
  EXPECT_EQ(b->GetKeyKind(), a->GetKeyKind() + 1);
  EXPECT_EQ(graphics_.m_pDeviceObjContainer->GetCount(), 2);
  EXPECT_EQ(a->GetWidth(), 64u);
  EXPECT_EQ(a->GetSourceName(), "null");
  // The device has no render-target textures: the format check refuses it.
  qvk::CNDxStdTexture* target = Make();
  EXPECT_TRUE(
      FAILED(target->CreateTextureNull(D3DUSAGE_RENDERTARGET, D3DPOOL_MANAGED, D3DFMT_A8R8G8B8, 64, 64, 0)));
  EXPECT_EQ(Errors().back().second, "CreateTextureNull::CheckDeviceFormatNow");
}

TEST_F(StdTexture, DynamicEmptyTextureKeepsItsPixelsAcrossAReset) {
  qvk::CNDxStdTexture* t = Make();
  ASSERT_EQ(t->CreateTextureNull(D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, D3DFMT_A8R8G8B8, 2, 2, 0), S_OK);
  D3DLOCKED_RECT locked;
  // A default-pool texture can be locked only because it was created with D3DUSAGE_DYNAMIC.
  ASSERT_EQ(t->GetD3DTexture()->LockRect(0, &locked, nullptr, 0), D3D_OK);
  // Copies row by row because Pitch may exceed the 8 bytes that two texels take. Row 1 starts at
  // kTexels[2] and goes to pBits + Pitch.
  for (int y = 0; y < 2; ++y)
    std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &kTexels[y * 2], 8);
  t->GetD3DTexture()->UnlockRect(0);
  ResetDevice();  // succeeds only when the default-pool texture was dropped
  ASSERT_TRUE(t->IsLoaded());
  // The copy that carried the pixels over the reset must be gone once they are back in the
  // texture.
  EXPECT_FALSE(t->HasSavedPixels());
  EXPECT_EQ(Pixels(t), Expected());
  // Bit 1 of user value B: nothing is saved, the texture comes back empty.
  qvk::CNDxStdTexture* unsaved = Make();
  ASSERT_EQ(unsaved->CreateTextureNull(D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT, D3DFMT_A8R8G8B8, 2, 2, 2), S_OK);
  // The first texture is still alive and goes through this second reset as well.
  ResetDevice();
  EXPECT_TRUE(unsaved->IsLoaded());
  EXPECT_FALSE(unsaved->HasSavedPixels());
}

TEST_F(StdTexture, CallbackTexturesFromRawAndCompressedPixelsSurviveReCreation) {
  const auto* raw = reinterpret_cast<const uint8_t*>(kTexels);
  std::vector<uint8_t> lz1(256), lz2(256);
  uint32_t lz1Size = 0, lz2Size = 0;
  // The compressors get the buffer capacity of 256 and report the bytes used through the size
  // argument; that size, not the capacity, is what the cases below pass on.
  ASSERT_TRUE(qvk::NLZCompress(lz1.data(), 256, lz1Size, raw, 16));
  ASSERT_TRUE(qvk::CNLzComp2().Compress(lz2.data(), 256, lz2Size, raw, 16));
  // Each case sets 0x10 and at most one packing bit: 0x30 is 0x10 | 0x20 for the first
  // compressor's data, 0x50 is 0x10 | 0x40 for the second's. No file is written under these names,
  // so the pixels must come back from data held in memory.
  const struct {
    const char* name;
    const void* data;
    int32_t size;
    uint32_t flags;
  } cases[] = {{"raw", raw, 16, 0x10},
               {"lz1", lz1.data(), int32_t(lz1Size), 0x30},
               {"lz2", lz2.data(), int32_t(lz2Size), 0x50}};
  std::vector<qvk::CNDxStdTexture*> made;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    qvk::CNDxStdTexture* t = Make();
    ASSERT_EQ(
        t->CreateTexture(0, D3DFMT_A8R8G8B8, 2, 2, 1, 0, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_FILTER_NONE,
                         0, c.name, 0, c.data, c.size, D3DFMT_A8R8G8B8, c.flags, 0, nullptr),
        S_OK);
    // Creation adds bit 0 to the flags given, so 0x30 reads back as 0x31.
    EXPECT_EQ(t->GetSourceFlags(), c.flags | 1);
    EXPECT_EQ(*t->GetKeyName(), c.name);
    EXPECT_EQ(Pixels(t), Expected());
    made.push_back(t);
  }
  IDirect3DTexture9* before = made[0]->GetD3DTexture();
  ResetDevice();  // managed: untouched
  EXPECT_EQ(made[0]->GetD3DTexture(), before);
  RecreateDevice();
  // Runs after a single re-creation with all three textures alive, so they are restored side by
  // side.
  for (qvk::CNDxStdTexture* t : made) {
    ASSERT_TRUE(t->IsLoaded());
    EXPECT_EQ(Pixels(t), Expected()) << t->GetSourceName();
  }
}

TEST_F(StdTexture, CallbackDataNotKeptIsReadAgainFromItsFileAtTheOffset) {
  ScratchFolder folder;
  folder.Write("bank.bin",
               std::string("head") + std::string(reinterpret_cast<const char*>(kTexels), 16) + "tail");
  qvk::CNDxStdTexture* t = Make();
  ASSERT_EQ(t->CreateTexture(0, D3DFMT_A8R8G8B8, 2, 2, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "bank.bin", 4, kTexels,
                             16, D3DFMT_A8R8G8B8, 0, 0, nullptr),
            S_OK);
  // The kind equals the offset passed after the name, so two textures taken from different places
  // in one file get different keys.
  EXPECT_EQ(t->GetKeyKind(), 4u);
  RecreateDevice();
  EXPECT_EQ(Pixels(t), Expected());
  // A file that now holds fewer bytes than recorded cannot restore the texture.
  folder.Write("bank.bin", std::string("head") + std::string(15, 'x'));
  // Offset 4 plus 16 bytes needs a file of 20 bytes, and the file now has 19.
  RecreateDevice();
  EXPECT_FALSE(t->IsLoaded());
}

TEST_F(StdTexture, FileTexturesAreReadAgainByNameAfterReCreation) {
  ScratchFolder folder;
  folder.Write("pic.bmp", Bmp32());
  // Written although the texture is first made from memory: its name must lead to the same image
  // when the device is created anew.
  folder.Write("mem.bmp", Bmp32());
  const std::string bytes = Bmp32();
  qvk::CNDxStdTexture* fromFile = Make();
  qvk::CNDxStdTexture* fromMemory = Make();
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(fromFile->CreateTextureFromFileEx("pic.bmp", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_A8R8G8B8,
                                              D3DPOOL_SYSTEMMEM, 1, 1, 0, &info, nullptr),
            S_OK);
  EXPECT_EQ(info.Width, 2u);
  // For a texture made from a file, the key kind is the CRC of its name.
  EXPECT_EQ(fromFile->GetKeyKind(), CalcCRCHashVal("pic.bmp"));
  ASSERT_EQ(fromMemory->CreateTextureFromFileInMemoryEx("mem.bmp", 0, bytes.data(), int32_t(bytes.size()), 2,
                                                        2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, 1, 1, 0,
                                                        nullptr, nullptr),
            S_OK);
  EXPECT_EQ(Pixels(fromFile), Expected());
  EXPECT_EQ(Pixels(fromMemory), Expected());
  ResetDevice();  // outside the managed pool: dropped and read again
  EXPECT_EQ(Pixels(fromFile), Expected());
  RecreateDevice();
  EXPECT_EQ(Pixels(fromMemory), Expected());
  EXPECT_EQ(fromFile->GetSourceFlags(), 3u);
  // Sizes that are not powers of two are refused before anything is read.
  qvk::CNDxStdTexture* bad = Make();
  // The file exists and is valid, so the width of 3 alone causes the refusal.
  EXPECT_EQ(bad->CreateTextureFromFileEx("pic.bmp", 3, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, 1,
                                         1, 0, nullptr, nullptr),
            qvk::GRAPHICS_ERR_NOT_POW2);
  // 0x80070002 is the Win32 error 2, file not found, wrapped as an HRESULT.
  EXPECT_EQ(bad->CreateTextureFromFileEx("missing.bmp", D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                         D3DPOOL_MANAGED, 1, 1, 0, nullptr, nullptr),
            HRESULT(0x80070002));
  // The report names what is missing.
  EXPECT_EQ(Errors().back().second, "CreateTextureFromFileEx::D3DXCreateTextureFromFileEx, file missing.bmp");
  // Relies on the test executable having no resource with the number 9999. The report prints the
  // number because MAKEINTRESOURCE gives an integer and not a string.
  EXPECT_TRUE(FAILED(bad->CreateTextureFromResourceEx(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(9999),
                                                      D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                      D3DPOOL_MANAGED, 1, 1, 0, nullptr, nullptr)));
  EXPECT_EQ(Errors().back().second,
            "CreateTextureFromResourceEx::D3DXCreateTextureFromResourceEx, resource 9999");
}

TEST_F(StdTexture, BadSourceDataIsRefusedWithItsReport) {
  const uint8_t junk[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  qvk::CNDxStdTexture* t = Make();
  // Has to be registered before the call that raises the assert. The flag 0x20 below makes the
  // junk go through decompression, where it fails.
  ExpectAssert("decoded");
  EXPECT_EQ(t->CreateTexture(0, D3DFMT_A8R8G8B8, 2, 2, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "junk", 0, junk, 6,
                             D3DFMT_A8R8G8B8, 0x20, 0, nullptr),
            E_FAIL);
  EXPECT_FALSE(t->IsLoaded());
  // Listed from the innermost layer outwards, since each caller adds its own report as the failure
  // passes up.
  const std::vector<std::string> reports = {"Default_CreateTextureCallback::Decode",
                                            "CreateTextureFromCallback::func",
                                            "CreateTexture::CreateTextureFromCallback"};
  // Stops the test when there are fewer reports, because the next check indexes the first three.
  ASSERT_GE(Errors().size(), 3u);
  EXPECT_EQ(std::vector<std::string>({Errors()[0].second, Errors()[1].second, Errors()[2].second}), reports);
  // Raw data one byte short of its pixels is refused; exactly whole loads.
  EXPECT_EQ(t->CreateTexture(0, D3DFMT_A8R8G8B8, 2, 2, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "short", 0, kTexels,
                             15, D3DFMT_A8R8G8B8, 0, 0, nullptr),
            D3DERR_INVALIDCALL);
  // Reuses the object that has just failed twice, so a refusal must leave it fit for a new
  // creation. The data needs 2 x 2 x 4 = 16 bytes; the call above gave 15.
  EXPECT_EQ(t->CreateTexture(0, D3DFMT_A8R8G8B8, 2, 2, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "whole", 0, kTexels,
                             16, D3DFMT_A8R8G8B8, 0, 0, nullptr),
            S_OK);
  // Called through the derived type, this empties the texture but leaves the object alive, so it
  // can be filled again below under another name.
  t->Release();
  EXPECT_FALSE(t->IsLoaded());
  EXPECT_EQ(t->GetSourceName(), "");
  EXPECT_EQ(*t->GetKeyName(), "whole");  // the key stays
  EXPECT_EQ(t->CreateTexture(0, D3DFMT_A8R8G8B8, 2, 2, 1, 0, D3DPOOL_MANAGED, 1, 1, 0, "nil", 0, kTexels, 16,
                             D3DFMT_A8R8G8B8, 0, 0, nullptr),
            S_OK);
}

}  // namespace
