// The software Direct3D device beside SDL2's software renderer on the same
// sprites: 2,000 alpha-blended 32x32 sprites from an A1R5G5B5 texture over an
// 800x600 background; then a whole frame of that scene with 300 glyph quads
// and 1,000 field tiles. One core; the sprite positions are the same fixed
// pseudo-random sequence in both.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <d3d9.h>
#include <win32.h>

#include <cstdint>
#include <vector>

namespace {

// Window, back buffer, SDL target and random positions all take their size from kWidth and
// kHeight, so both renderers fill the same number of pixels.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSprites = 2000;
constexpr int kGlyphs = 300;
constexpr int kTiles = 1000;
constexpr int kSprite = 32;

// The field order must match the flexible vertex format set in D3DScene: position with rhw,
// diffuse, specular, one texture coordinate pair. The struct is 32 bytes and its size is passed as
// the stride of each draw.
struct TLVertex {
  float x, y, z, rhw;
  D3DCOLOR diffuse, specular;
  float u, v;
};

struct Position {
  int x, y;
};

// A fixed linear congruential sequence of positions inside the screen.
std::vector<Position> Positions(int count, int w, int h) {
  // The ranges are kWidth - w and kHeight - h, so a whole w by h rectangle stays on screen: for 32
  // pixels x is 0 to 767 and its right edge at most 799. Both differences must be above zero,
  // because next takes a remainder by them.
  std::vector<Position> out;
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    // Unsigned arithmetic wraps modulo 2^32, which gives the same sequence on each platform. The
    // low 8 bits of such a generator repeat quickly, so the shift drops them; the first x for a
    // 32-pixel sprite comes out as 534.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(range));
  };
  // Braced initialisation evaluates left to right, so x always takes the earlier number of each
  // pair. Swapping the two calls would change the scene.
  for (int i = 0; i < count; ++i) out.push_back(Position{next(kWidth - w), next(kHeight - h)});
  return out;
}

// A1R5G5B5 sprite: a disc with a transparent outside.
std::vector<uint16_t> SpriteTexels() {
  std::vector<uint16_t> texels(kSprite * kSprite);
  for (int y = 0; y < kSprite; ++y) {
    for (int x = 0; x < kSprite; ++x) {
      int dx = x - 16, dy = y - 16;
      // The strict comparison leaves distance 15 outside. In row 16, x = 1 gives 225 and is
      // transparent, while x = 2 to 30 are opaque.
      bool inside = dx * dx + dy * dy < 15 * 15;
      // Bit 15 is the one-bit alpha, then five bits each of red from x, green from y and a
      // constant blue. The centre texel (16, 16) becomes 0xC210. Outside the disc only the alpha
      // bit is cleared; the colour bits remain.
      texels[y * kSprite + x] =
          static_cast<uint16_t>((inside ? 0x8000 : 0) | ((x & 31) << 10) | ((y & 31) << 5) | 0x10);
    }
  }
  return texels;
}

// Owns the window, the device and three textures. The drawing methods share the device's render
// state, so each one sets what it depends on or relies on the method called before it.
class D3DScene {
 public:
  D3DScene(D3DFORMAT format) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.lpfnWndProc = DefWindowProcA;
    info.lpszClassName = "RasterBench";
    RegisterClassExA(&info);
    window_ = CreateWindowExA(0, "RasterBench", "", WS_OVERLAPPED, 0, 0, kWidth, kHeight, nullptr, nullptr,
                              nullptr, nullptr);
    d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = kWidth;
    p.BackBufferHeight = kHeight;
    p.BackBufferFormat = format;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = window_;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    d3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device_);
    // Texture() calls device_, so textures can only be built once CreateDevice has filled it in.
    sprite_ = Texture(kSprite, kSprite, SpriteTexels());
    std::vector<uint16_t> background(1024 * 1024);
    // The multiplication scatters the index, the cast keeps bits 16 to 31 of the product, and
    // 0x8000 forces the alpha bit on. Index 1 gives 0x9E37.
    for (size_t i = 0; i < background.size(); ++i)
      background[i] = static_cast<uint16_t>(0x8000 | (i * 2654435761u >> 16));
    background_ = Texture(1024, 1024, background);
    std::vector<uint16_t> glyphs(256 * 256);
    // The remainder is zero just when i is a multiple of 5, so one texel in five is transparent
    // and the rest are opaque white.
    for (size_t i = 0; i < glyphs.size(); ++i) glyphs[i] = (i * 7 % 5) ? 0xFFFF : 0;
    glyphs_ = Texture(256, 256, glyphs);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    // With depth testing off, whatever is drawn later covers what came before, so call order alone
    // decides the layering.
    device_->SetRenderState(D3DRS_ZENABLE, FALSE);
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1);
    sprites_ = Positions(kSprites, kSprite, kSprite);
    glyphPositions_ = Positions(kGlyphs, 16, 16);
  }
  ~D3DScene() {
    // Children go first: textures, then the device, then the Direct3D object. The window must be
    // gone before its class can be unregistered, and unregistering lets the next D3DScene register
    // the same name.
    for (IDirect3DTexture9* t : {sprite_, background_, glyphs_}) t->Release();
    device_->Release();
    d3d_->Release();
    DestroyWindow(window_);
    UnregisterClassA("RasterBench", nullptr);
  }

  void Background() {
    // Sprites leaves blending on, so it has to be turned off again here on every later pass.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetTexture(0, background_);
    Filter(D3DTEXF_POINT);
    Quad(0, 0, kWidth, kHeight, 1024, 1024, 0xFFFFFFFF);
  }
  void Sprites() {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The result is source times alpha plus destination times one minus alpha, which makes the
    // rasterizer read the target for each blended pixel.
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetTexture(0, sprite_);
    Filter(D3DTEXF_LINEAR);
    // Each sprite is its own draw call, 2,000 in all, unlike Glyphs and Tiles, which batch their
    // quads into one.
    for (const Position& p : sprites_) Quad(p.x, p.y, kSprite, kSprite, kSprite, kSprite, 0xC0FFFFFF);
  }
  void Glyphs() {
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 8);
    // Texels with alpha below 8 are rejected, which drops the 0x0000 ones and keeps the 0xFFFF
    // ones. Blending is not set here; in Frame it is still on from Sprites.
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device_->SetTexture(0, glyphs_);
    Filter(D3DTEXF_POINT);
    std::vector<TLVertex> list;
    for (const Position& p : glyphPositions_) AddPair(&list, p.x, p.y, 16, 16, 256, 256, 0xFFFFFFFF);
    // DrawPrimitiveUP counts triangles, not vertices: 300 glyphs make 1,800 vertices and 600
    // triangles.
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3), list.data(),
                             sizeof(TLVertex));
    // The other drawing methods never touch the alpha test, so leaving it on would change the next
    // frame.
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  }
  void Tiles() {
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device_->SetTexture(0, background_);
    Filter(D3DTEXF_POINT);
    std::vector<TLVertex> list;
    // Tiles fill a grid of 13 columns by 20 rows and start over after 260, so 1,000 tiles give
    // three full layers and part of a fourth. Tile 261 lands in column 1, row 0, at (32, -16). The
    // negative offsets make the edge tiles hang off the screen and exercise clipping.
    for (int i = 0; i < kTiles; ++i)
      AddPair(&list, (i % 13) * 64 - 32, (i / 13 % 20) * 32 - 16, 64, 32, 1024, 1024, 0xFFFFFFFF);
    device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(list.size() / 3), list.data(),
                             sizeof(TLVertex));
  }
  void Frame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    Background();
    Tiles();
    Sprites();
    Glyphs();
  }
  IDirect3DDevice9* Device() { return device_; }

 private:
  // Creates a single-level texture and copies texels into it row by row; texels must hold at least
  // w * h entries. The caller owns the returned reference, which the destructor releases.
  IDirect3DTexture9* Texture(UINT w, UINT h, const std::vector<uint16_t>& texels) {
    IDirect3DTexture9* texture = nullptr;
    device_->CreateTexture(w, h, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &texture, nullptr);
    D3DLOCKED_RECT locked;
    texture->LockRect(0, &locked, nullptr, 0);
    for (UINT y = 0; y < h; ++y) {
      // Pitch is in bytes and may be larger than w * 2, so the row address is computed on a byte
      // pointer before the cast.
      auto* row = reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
      for (UINT x = 0; x < w; ++x) row[x] = texels[y * w + x];
    }
    texture->UnlockRect(0);
    return texture;
  }
  void Filter(DWORD filter) {
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
  }
  // A 1:1 quad at the engine's -0.5 offset.
  void Quad(int x, int y, int w, int h, int tw, int th, D3DCOLOR colour) {
    // Direct3D 9 puts pixel centres at whole coordinates, so the half-pixel shift lines texels up
    // with pixels. A 32-pixel sprite at x = 10 spans 9.5 to 41.5.
    const float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x0 + w, y1 = y0 + h;
    const float u1 = static_cast<float>(w) / tw, v1 = static_cast<float>(h) / th;
    // Bottom left, top left, bottom right, top right: the strip's first triangle is clockwise on
    // screen, so default culling keeps it.
    TLVertex v[4] = {{x0, y1, 0.5f, 1, colour, 0, 0, v1},
                     {x0, y0, 0.5f, 1, colour, 0, 0, 0},
                     {x1, y1, 0.5f, 1, colour, 0, u1, v1},
                     {x1, y0, 0.5f, 1, colour, 0, u1, 0}};
    device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(TLVertex));
  }
  // Appends one rectangle as two clockwise triangles, six vertices with two corners repeated,
  // because a triangle list shares none.
  static void AddPair(std::vector<TLVertex>* list, int x, int y, int w, int h, int tw, int th,
                      D3DCOLOR colour) {
    const float x0 = x - 0.5f, y0 = y - 0.5f, x1 = x0 + w, y1 = y0 + h;
    const float u1 = static_cast<float>(w) / tw, v1 = static_cast<float>(h) / th;
    const TLVertex tl{x0, y0, 0.5f, 1, colour, 0, 0, 0}, tr{x1, y0, 0.5f, 1, colour, 0, u1, 0};
    const TLVertex bl{x0, y1, 0.5f, 1, colour, 0, 0, v1}, br{x1, y1, 0.5f, 1, colour, 0, u1, v1};
    list->insert(list->end(), {tl, tr, bl, tr, br, bl});
  }

  HWND window_ = nullptr;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  IDirect3DTexture9* sprite_ = nullptr;
  IDirect3DTexture9* background_ = nullptr;
  IDirect3DTexture9* glyphs_ = nullptr;
  std::vector<Position> sprites_;
  std::vector<Position> glyphPositions_;
};

// The scene is built before the loop, so setup is not timed. The background is timed but not
// counted as an item.
void SpritesD3D(benchmark::State& state, D3DFORMAT format) {
  D3DScene scene(format);
  for (auto _ : state) {
    scene.Background();
    scene.Sprites();
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK_CAPTURE(SpritesD3D, X8R8G8B8, D3DFMT_X8R8G8B8)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SpritesD3D, R5G6B5, D3DFMT_R5G6B5)->Unit(benchmark::kMillisecond);

void SpritesSdl(benchmark::State& state) {
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  std::vector<uint16_t> texels = SpriteTexels();
  // The surface uses the memory of texels without copying it, so the vector must outlive it. The
  // pitch is 64 bytes, two per texel.
  SDL_Surface* spriteSurface = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kSprite, kSprite, 16,
                                                                  kSprite * 2, SDL_PIXELFORMAT_ARGB1555);
  SDL_Texture* sprite = SDL_CreateTextureFromSurface(renderer, spriteSurface);
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(sprite, 0xC0);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Surface* backgroundSurface =
      SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_ARGB1555);
  SDL_Texture* background = SDL_CreateTextureFromSurface(renderer, backgroundSurface);
  // Without blending the copy overwrites the whole target, whatever alpha the background holds.
  SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
  const std::vector<Position> positions = Positions(kSprites, kSprite, kSprite);
  for (auto _ : state) {
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    for (const Position& p : positions) {
      SDL_Rect dst{p.x, p.y, kSprite, kSprite};
      SDL_RenderCopy(renderer, sprite, nullptr, &dst);
    }
    // SDL may queue copies, so the flush makes the drawing happen inside the timed iteration.
    SDL_RenderFlush(renderer);
  }
  state.SetItemsProcessed(state.iterations() * kSprites);
  // Textures belong to the renderer and must go before it; the target goes last because the
  // renderer draws into it.
  SDL_DestroyTexture(background);
  SDL_DestroyTexture(sprite);
  SDL_FreeSurface(backgroundSurface);
  SDL_FreeSurface(spriteSurface);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(target);
}
BENCHMARK(SpritesSdl)->Unit(benchmark::kMillisecond);

void WholeFrame(benchmark::State& state, D3DFORMAT format) {
  D3DScene scene(format);
  for (auto _ : state) {
    scene.Frame();
  }
}
BENCHMARK_CAPTURE(WholeFrame, R5G6B5, D3DFMT_R5G6B5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WholeFrame, X8R8G8B8, D3DFMT_X8R8G8B8)->Unit(benchmark::kMillisecond);

}  // namespace
