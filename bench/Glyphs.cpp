// Text through the font manager on the software Direct3D device: a frame of
// 2,000 glyph quads from a warm glyph cache; the cost of a cold glyph
// (measured, rendered with GDI and copied into its page); and, as the limit,
// FreeType's own load-and-render time for the same glyphs at the same size.
#include <benchmark/benchmark.h>

#include <DX9_CNDxGraphics.h>
#include <Sys_CustomAssert.h>
#include <ZivA_CNFontManager.h>
#include <ZivA_CNStdFont.h>
#include <win32.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace {

// Times three routes to the same 200 characters: drawing them from a filled cache, fetching them
// after a flush, and rendering them with FreeType alone. The first two share one Scene and so one
// glyph cache, which is why each puts the cache into the state it needs. kGlyphsPerFrame must stay
// a multiple of kLine, as the frame is drawn in whole lines: 2000 / 50 = 40.
constexpr int kGlyphsPerFrame = 2000;
constexpr int kLine = 50;
constexpr int kPixels = 16;
constexpr const char* kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// 200 distinct kana, kanji and Latin characters.
std::u16string DistinctChars() {
  // The limits are running totals: 80 characters from the first range, 80 from the second and 40
  // from the third. The last run goes from A to h and takes in the six signs between Z and a.
  std::u16string chars;
  for (char16_t c = u'ぁ'; chars.size() < 80; ++c) chars += c;
  for (char16_t c = u'亜'; chars.size() < 160; ++c) chars += c;
  for (char16_t c = u'A'; chars.size() < 200; ++c) chars += c;
  return chars;
}

// A headless window, the graphics object and one registered 16-pixel font.
struct Scene {
  Scene() {
    qvk::NSetAssertOptions(11);
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "GlyphBench";
    RegisterClassExA(&info);
    window = CreateWindowExA(0, "GlyphBench", "", WS_OVERLAPPED, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                             nullptr);
    // The window must exist first because its handle goes in here, and the manager and font below
    // are built on this graphics object.
    graphics.Create(nullptr, window, 800, 600, 32, 0, 1, 256);
    manager = new qvk::CNFontManager(&graphics);
    font = new qvk::CNStdFont(&graphics);
    char face[32] = {};
    // Create takes the face name as bytes, so it is converted to code page 932. The -1 makes the
    // call convert the terminator as well.
    WideCharToMultiByte(932, 0, u"ＭＳ ゴシック", -1, face, sizeof(face), nullptr, nullptr);
    font->Create(face, SHIFTJIS_CHARSET, kPixels, qvk::NFONT_ANTIALIASED, nullptr, 512, 512, 4, 0xFFFFFF, 0,
                 0x202020);
    manager->AddFont(1, qvk::TNref_ptr<qvk::CNFont>(font));
  }
  // Takes things down in reverse: the manager goes before the graphics object it points to, and
  // the window goes last.
  ~Scene() {
    delete manager;
    graphics.Shutdown();
    DestroyWindow(window);
  }
  HWND window = nullptr;
  qvk::CNDxGraphics graphics;
  qvk::CNFontManager* manager = nullptr;
  qvk::CNStdFont* font = nullptr;
};

// Kept through a pointer that is not deleted, so ~Scene does not run for it at exit.
Scene& TheScene() {
  static Scene* scene = new Scene;
  return *scene;
}

void BM_WarmFrameOf2000Glyphs(benchmark::State& state) {
  Scene& scene = TheScene();
  IDirect3DDevice9* device = scene.graphics.m_pd3dDevice;
  const std::u16string chars = DistinctChars();
  std::u16string text;
  while (text.size() < kGlyphsPerFrame) text += chars;
  text.resize(kGlyphsPerFrame);
  // Done ahead of the timed loop, so that the first frame does not pay for making glyphs.
  scene.font->PrepareTextW(text.c_str(), -1);
  for (auto _ : state) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    device->BeginScene();
    // The last line, 39, starts at character 1950 and at y = 546, so it fits the 600-pixel height;
    // a step of 16 would put its lower edge at 640.
    for (int line = 0; line < kGlyphsPerFrame / kLine; ++line)
      scene.manager->DrawTextW(device, 0, line * 14, nullptr, 1, text.c_str() + line * kLine, kLine,
                               0xFFFFFFFF);
    device->EndScene();
    scene.manager->Update();
  }
  state.SetItemsProcessed(state.iterations() * kGlyphsPerFrame);
}
BENCHMARK(BM_WarmFrameOf2000Glyphs)->Unit(benchmark::kMillisecond);

void BM_ColdGlyph(benchmark::State& state) {
  Scene& scene = TheScene();
  const std::u16string chars = DistinctChars();
  for (auto _ : state) {
    state.PauseTiming();
    // Without the flush, later iterations would find their glyphs cached. The characters are
    // distinct, so none is met twice within one pass.
    scene.font->FlushGlyphCache();
    state.ResumeTiming();
    for (char16_t c : chars) scene.font->GetGlyphW(c, nullptr, true);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chars.size()));
}
BENCHMARK(BM_ColdGlyph)->Unit(benchmark::kMicrosecond);

void BM_FreeTypeRenderSameGlyphs(benchmark::State& state) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FT_Init_FreeType(&library);
  if (FT_New_Face(library, kIpaGothic, 0, &face) != 0) {
    state.SkipWithError("IPAGothic is not installed");
    return;
  }
  // A width of 0 means the same as the height.
  FT_Set_Pixel_Sizes(face, 0, kPixels);
  const std::u16string chars = DistinctChars();
  for (auto _ : state) {
    // Each load overwrites the face's single glyph slot, so no copying into a page is counted.
    for (char16_t c : chars) benchmark::DoNotOptimize(FT_Load_Char(face, c, FT_LOAD_RENDER));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(chars.size()));
  // The face goes first, because FT_Done_FreeType also destroys the faces still open in the
  // library.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRenderSameGlyphs)->Unit(benchmark::kMicrosecond);

}  // namespace
