// The image map: shared and own images by key, loads at once and queued
// through the file system, the decoder chosen by extension, failures, and
// image textures across a device re-creation.
#include "AssertRecorder.h"
#include "GraphicsFixture.h"
#include "ScratchFolder.h"
#include "TgaWriter.h"
#include "TimWriter.h"

#include <Gam_CNFileSys.h>
#include <Sys_ExNameCRC.h>
#include <ZivA_CNImageMap.h>

#include <memory>

namespace {

using testsupport::ExpectAssert;

class ImageMap : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    m_Folder = std::make_unique<ScratchFolder>();
    // A text image of two pixels, red then blue, which the tests expect as 0xFFFF0000 and
    // 0xFF0000FF.
    m_Folder->Write("data/red.ppm", "P3 2 1 255 255 0 0 0 0 255\n");
    // A valid PNG signature followed by rubbish: the file reads without error, but no texture can
    // be made from it.
    m_Folder->Write("data/bad.png", "\x89PNG\r\n\x1a\n broken");
    zorvtest::TimImage tim;
    // Entry 0 is red and entry 1 is green, five bits per channel with red lowest. The one 16-bit
    // word of width holds two 8-bit indices, 1 and 0, so the row reads green, red.
    tim.clut = {0x001F, 0x03E0};
    tim.width16 = 1;
    tim.height = 1;
    // The length is given because the second index is a zero byte, which would otherwise end the
    // string.
    tim.pixels = std::string("\x01\x00", 2);
    m_Folder->Write("data/face.TIM", zorvtest::WriteTim(tim));
    zorvtest::TgaImage tga;
    tga.width = 1;
    tga.height = 1;
    tga.xOrigin = 1;
    tga.pixels = {0xFF00FF00};
    tga.id = std::string(8, 'i');  // the file reaches 26 bytes
    m_Folder->Write("data/origin.tga", zorvtest::WriteTga(tga));
    m_FileSys = std::make_unique<qvk::CNFileSys>(0.6f, 0xC00000, 0x100000, 256, 180);
    ASSERT_EQ(m_FileSys->Create({}, "data", nullptr), 0);
    m_Map.Init(&graphics_, m_FileSys.get());
  }
  // The map holds a plain pointer to the file system, so it ends first. The file system goes
  // before the folder it reads from, and the device last.
  void TearDown() override {
    m_Map.Term();
    m_FileSys->Destroy();
    m_FileSys.reset();
    m_Folder.reset();
    GraphicsFixture::TearDown();
  }
  // Finishes every queued load and runs the callbacks.
  void FinishLoads() {
    m_FileSys->WaitAll(true);
    m_FileSys->Update();
  }
  // A missing image or one without a texture gives an empty list, so a comparison fails instead of
  // following a null pointer.
  std::vector<uint32_t> Pixels(qvk::CNImage* image) {
    return image && image->m_pTexture ? Texels(image->m_pTexture->GetD3DTexture()) : std::vector<uint32_t>{};
  }
  // Finds an image by the checksum of its key text together with the text itself. It takes no
  // reference: the Release counts in the first test come out right although Keyed was called in
  // between.
  qvk::CNImage* Keyed(const std::string& key) { return m_Map.Find(CalcCRCHashVal(key.c_str()), key); }

  std::unique_ptr<ScratchFolder> m_Folder;
  std::unique_ptr<qvk::CNFileSys> m_FileSys;
  qvk::CNImageMap m_Map;
};

TEST_F(ImageMap, SharedRequestsGetOneImageReadOnce) {
  // The third argument asks for a load at once, the fourth for a shared image. Here the load is
  // queued, and the second request joins the first before any data has arrived.
  qvk::CNImage* a = m_Map.GetImage("red.ppm", nullptr, false, true);
  qvk::CNImage* b = m_Map.GetImage("red.ppm", nullptr, false, true);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->m_nRefCount, 2);
  EXPECT_EQ(Keyed("imgmap:red.ppm"), a);
  EXPECT_EQ(a->m_pTexture, nullptr);  // queued
  FinishLoads();
  ASSERT_NE(a->m_pTexture, nullptr);
  EXPECT_EQ(graphics_.m_pDeviceObjContainer->GetCount(), 1);  // one texture for both
  EXPECT_EQ(Pixels(a), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
  // Keyed by the texture's address and its full path, so that no plain path finds it.
  char address[32];
  std::snprintf(address, sizeof address, "0x%08zx", reinterpret_cast<uintptr_t>(a->m_pTexture));
  const std::string& source = a->m_pTexture->GetSourceName();
  // The last 12 characters are the folder, a backslash and the file name; what stands before them
  // depends on the scratch folder.
  EXPECT_EQ(source.substr(source.size() - 12), "data\\red.ppm");
  EXPECT_EQ(*a->m_pTexture->GetKeyName(), address + std::string(":cnimage:") + source);
  // Release returns the references left. At 1 the image stays in the map; at 0 both the image and
  // its texture go.
  EXPECT_EQ(a->Release(), 1);
  EXPECT_EQ(m_Map.GetCount(), 1u);
  EXPECT_EQ(b->Release(), 0);
  EXPECT_EQ(m_Map.GetCount(), 0u);
  EXPECT_EQ(graphics_.m_pDeviceObjContainer->GetCount(), 0);
}

TEST_F(ImageMap, OwnImagesAndPaletteKeysHaveTheirOwnTexts) {
  qvk::CNImage* a = m_Map.GetImage("red.ppm", nullptr, true, false);
  qvk::CNImage* b = m_Map.GetImage("red.ppm", nullptr, true, false);
  ASSERT_NE(a, b);
  std::vector<std::string> keys;
  // Own images get a running number in their key. Where it stands depends on earlier requests, so
  // the test searches upwards for the first two keys in use.
  for (int n = 1; n < 100000 && keys.size() < 2; ++n) {
    const std::string key = "imgmap:red.ppm-" + std::to_string(n);
    if (Keyed(key) != nullptr) keys.push_back(key);
  }
  ASSERT_EQ(keys.size(), 2u);
  // The prefix "imgmap:red.ppm-" is 15 characters long, so only the number is left. Two requests
  // in a row must get neighbouring numbers.
  EXPECT_EQ(std::stoi(keys[1].substr(15)), std::stoi(keys[0].substr(15)) + 1);
  EXPECT_NE(a->m_pTexture, b->m_pTexture);
  EXPECT_EQ(graphics_.m_pDeviceObjContainer->GetCount(), 2);
  DWORD palette[256] = {};
  palette[1] = 0xFF00FF00;
  qvk::CNImage* c = m_Map.GetImageEx("red.ppm", palette, 0, nullptr, 0, nullptr, true, true);
  char hex[16];
  // A shared image with a palette is keyed by the checksum of all 256 entries, in lower-case hex
  // after a dot, so different palettes do not share one image.
  std::snprintf(hex, sizeof hex, "%x", CalcCRCDataVal(palette, sizeof palette));
  EXPECT_EQ(Keyed(std::string("imgmap:red.ppm.") + hex), c);
  for (qvk::CNImage* image : {a, b, c}) image->Release();
}

TEST_F(ImageMap, DecoderByExtensionIgnoringCase) {
  qvk::CNImage* tim = m_Map.GetImage("face.TIM", nullptr, true, true);
  ASSERT_NE(tim, nullptr);
  EXPECT_EQ(Pixels(tim), (std::vector<uint32_t>{0xFF00FF00, 0xFFFF0000}));  // palette entries 1, 0
  // Without flag bit 0 D3DX reads the TGA (no origin border); with it the engine does.
  qvk::CNImage* whole = m_Map.GetImage("origin.tga", nullptr, true, true);
  // Asks for an own image, so that it cannot be handed the shared one loaded just above. The
  // engine's decoder turns the x origin of 1 into one empty column, which makes the row two texels
  // wide.
  qvk::CNImage* engine = m_Map.GetImageEx("origin.tga", nullptr, 1, nullptr, 0, nullptr, true, false);
  EXPECT_EQ(Pixels(whole), (std::vector<uint32_t>{0xFF00FF00}));
  EXPECT_EQ(Pixels(engine), (std::vector<uint32_t>{0, 0xFF00FF00}));
  for (qvk::CNImage* image : {tim, whole, engine}) image->Release();
}

TEST_F(ImageMap, FailedLoadsAndTextures) {
  // One report for the direct request and one for the queued one; the empty name adds none for
  // this file.
  ExpectAssert("ファイル missing.png", 2);
  EXPECT_EQ(m_Map.GetImage("missing.png", nullptr, true, true), nullptr);
  EXPECT_EQ(m_Map.GetCount(), 0u);
  EXPECT_EQ(m_Map.GetImage("", nullptr, true, true), nullptr);
  // Queued: the failure shows once UpdateLoad runs.
  qvk::CNImage* queued = m_Map.GetImage("missing.png", nullptr, false, true);
  if (queued == nullptr) {
    EXPECT_EQ(m_Map.GetCount(), 0u);  // the file system refused at once
  } else {
    FinishLoads();
    // The finished but failed read leaves the state at OK. Only UpdateLoad looks at the result and
    // moves it to LOAD_FAILED.
    EXPECT_EQ(queued->m_dwState, qvk::IMAGE_STATE_OK);
    queued->UpdateLoad();
    EXPECT_EQ(queued->m_dwState, qvk::IMAGE_STATE_LOAD_FAILED);
    queued->Release();
  }
  qvk::CNImage* bad = m_Map.GetImage("bad.png", nullptr, true, true);
  ASSERT_NE(bad, nullptr);
  // Unlike a missing file, one that reads but cannot be decoded still gives an image, marked
  // CREATE_FAILED and without a texture. It stays in the map, so a second shared request returns
  // the same failed image and needs its own Release.
  EXPECT_EQ(bad->m_dwState, qvk::IMAGE_STATE_CREATE_FAILED);
  EXPECT_EQ(bad->m_pTexture, nullptr);
  qvk::CNImage* again = m_Map.GetImage("bad.png", nullptr, true, true);
  EXPECT_EQ(again, bad);
  EXPECT_EQ(bad->m_nRefCount, 2);
  bad->Release();
  bad->Release();
}

TEST_F(ImageMap, ReleasingAWaitingImageWithdrawsItsLoad) {
  qvk::CNImage* image = m_Map.GetImage("red.ppm", nullptr, false, true);
  ASSERT_NE(image, nullptr);
  // The last reference goes while the load is still queued. Had the load not been withdrawn,
  // finishing it would reach an image that is gone or leave a texture behind.
  image->Release();
  FinishLoads();
  EXPECT_EQ(graphics_.m_pDeviceObjContainer->GetCount(), 0);
}

TEST_F(ImageMap, ImageTexturesSurviveADeviceReCreation) {
  qvk::CNImage* ppm = m_Map.GetImage("red.ppm", nullptr, true, true);
  qvk::CNImage* tim = m_Map.GetImage("face.TIM", nullptr, true, true);
  // The same image pointers are used afterwards, and no FinishLoads is called, so the texels must
  // be back by the time this returns.
  RecreateDevice();
  EXPECT_EQ(Pixels(ppm), (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF}));
  EXPECT_EQ(Pixels(tim), (std::vector<uint32_t>{0xFF00FF00, 0xFFFF0000}));
  ppm->Release();
  tim->Release();
}

}  // namespace
