/*
 * Holds the pixel and byte storage behind Direct3D 9 surfaces, textures, vertex and index buffers,
 * and answers event queries. A texture builds its mip chain as surfaces it owns, and its per-level
 * calls look a level up and pass the work to that surface. Level surfaces hand reference counting
 * back to the texture, so the whole chain lives and dies as one. Surface pixels are shared with
 * the draw queue, which is why locking or destroying a surface runs the queue first. Locks come in
 * pairs: a second lock, or an unlock without a lock, is refused.
 */
#include "Resources.h"

#include "RasterQueue.h"

#include <algorithm>
#include <cstring>

namespace layer::d3d9 {
namespace {

// A lock rectangle inside the image; the whole image for null.
bool LockArea(const Image& image, const RECT* rect, RECT* area) {
  *area = RECT{0, 0, static_cast<LONG>(image.width), static_cast<LONG>(image.height)};
  // The area already holds the whole image here, which serves both as the answer for null and as
  // the bounds for the checks below.
  if (rect == nullptr) return true;
  // Empty and inverted rectangles are refused as well as negative ones. In a 64x32 image, left 60
  // and right 65 passes this line but fails the next, since 65 > 64.
  if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom) return false;
  if (rect->right > area->right || rect->bottom > area->bottom) return false;
  *area = *rect;
  return true;
}

}  // namespace

// Surfaces.

Surface::Surface(Device* device, D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
                 bool lockable, bool owned)
    : Resource(device, pool, owned), image_(format, width, height), usage_(usage), lockable_(lockable) {}

// A mip level: container_ points back at the texture that holds it, and AddRef, Release and
// GetContainer go there whenever it is set.
Surface::Surface(Texture* texture, D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
                 bool lockable)
    : Resource(texture->OwnerDevice(), pool, true),
      image_(format, width, height),
      container_(texture),
      usage_(usage),
      lockable_(lockable) {}

// Queued draws may still read or write these pixels.
Surface::~Surface() {
  // Has to happen in the destructor's body, since image_ is a member and is destroyed as soon as
  // the body ends.
  RunQueuedDraws();
}

HRESULT Surface::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, riid, object, {&IID_IDirect3DResource9, &IID_IDirect3DSurface9});
}

ULONG Surface::AddRef() {
  return container_ ? container_->AddRef() : Resource::AddRef();
}

ULONG Surface::Release() {
  return container_ ? container_->Release() : Resource::Release();
}

// A level of a texture answers with whatever its texture supports; a surface without one has only
// the device as its container.
HRESULT Surface::GetContainer(REFIID riid, void** container) {
  if (container == nullptr) return D3DERR_INVALIDCALL;
  if (container_ != nullptr) return container_->QueryInterface(riid, container);
  if (riid == IID_IDirect3DDevice9 || riid == IID_IUnknown)
    return GiveDevice(reinterpret_cast<IDirect3DDevice9**>(container));
  *container = nullptr;
  return E_NOINTERFACE;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  *desc = D3DSURFACE_DESC{image_.format, D3DRTYPE_SURFACE, usage_, Pool(), D3DMULTISAMPLE_NONE, 0,
                          image_.width,  image_.height};
  return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
  RunQueuedDraws();  // the pixels as drawn, and no queued draw reading them once they change
  RECT area;
  // One lock at a time, and depth images are never locked. Refusals leave lockedRect untouched.
  if (lockedRect == nullptr || locked_ || !lockable_ || image_.depthMax != 0) return D3DERR_INVALIDCALL;
  if (!LockArea(image_, rect, &area)) return D3DERR_INVALIDCALL;
  const int bytes = ColourBytes(image_.format);
  lockedRect->Pitch = image_.pitch;
  // The pointer starts at the area's top left corner, while the pitch stays that of the whole
  // image: with 4 bytes a pixel, left 3 begins 12 bytes into the row.
  lockedRect->pBits = image_.Row(area.top) + area.left * bytes;
  locked_ = true;
  readOnlyLock_ = (flags & D3DLOCK_READONLY) != 0;
  // Kept for UnlockRect, which marks only this area as changed, and nothing at all after a
  // read-only lock.
  lockedArea_ = area;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  if (!readOnlyLock_) image_.MarkChanged(lockedArea_);
  return D3D_OK;
}

HRESULT Surface::GetDC(HDC* dc) {
  if (dc != nullptr) *dc = nullptr;
  return D3DERR_INVALIDCALL;
}

HRESULT Surface::ReleaseDC(HDC) {
  return D3DERR_INVALIDCALL;
}

// Textures.

namespace {

// Each side halves, rounding down, but stops at 1 until the other gets there too: 5x2, 2x1, 1x1
// gives 3 levels.
UINT FullChain(UINT width, UINT height) {
  UINT levels = 1;
  while (width > 1 || height > 1) {
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
    ++levels;
  }
  return levels;
}

// The average of a 2x2 block of ARGB pixels (edge pixels repeat).
uint32_t Box(const Image& from, UINT x, UINT y) {
  // The clamp matters once a side of the source is down to 1: x + 1 would lie outside, so the one
  // column or row is counted twice.
  UINT x1 = std::min(x + 1, from.width - 1), y1 = std::min(y + 1, from.height - 1);
  uint32_t p[4] = {from.Read(static_cast<int>(x), static_cast<int>(y)),
                   from.Read(static_cast<int>(x1), static_cast<int>(y)),
                   from.Read(static_cast<int>(x), static_cast<int>(y1)),
                   from.Read(static_cast<int>(x1), static_cast<int>(y1))};
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Starting at 2 rounds to nearest: 1, 2, 2, 2 sum to 9 and give 2. The largest sum, 4 * 255 +
    // 2 = 1022, still gives 255, so no channel spills into the next.
    uint32_t sum = 2;
    for (uint32_t v : p) sum += (v >> shift) & 255;
    out |= (sum / 4) << shift;
  }
  return out;
}

}  // namespace

Texture::Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool)
    : Resource(device, pool, false), usage_(usage) {
  UINT chain = FullChain(width, height);
  // Zero, too many levels or auto-generation all mean the full chain: a 16x4 texture asked for 9
  // levels gets 5.
  if (levels == 0 || levels > chain || (usage & D3DUSAGE_AUTOGENMIPMAP)) levels = chain;
  const bool lockable = pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC);
  for (UINT i = 0; i < levels; ++i) {
    levels_.push_back(std::make_unique<Surface>(this, format, width, height, usage, pool, lockable));
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
  }
}

HRESULT Texture::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, riid, object,
                     {&IID_IDirect3DResource9, &IID_IDirect3DBaseTexture9, &IID_IDirect3DTexture9});
}

DWORD Texture::SetLOD(DWORD lod) {
  DWORD old = lod_;
  // Only managed textures take a new value, held to the last level. The constructor makes at least
  // one level, so the subtraction does not wrap.
  if (Pool() == D3DPOOL_MANAGED) lod_ = std::min<DWORD>(lod, static_cast<DWORD>(levels_.size()) - 1);
  return old;
}

// An auto-generated chain reports one level, as Direct3D does.
DWORD Texture::GetLevelCount() {
  return (usage_ & D3DUSAGE_AUTOGENMIPMAP) ? 1 : static_cast<DWORD>(levels_.size());
}

HRESULT Texture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filterType) {
  if (filterType != D3DTEXF_POINT && filterType != D3DTEXF_LINEAR) return D3DERR_INVALIDCALL;
  autoGenFilter_ = filterType;
  return D3D_OK;
}

void Texture::GenerateMipSubLevels() {
  FilterLevels(0);
}

// Rebuilds every level below `from`, which itself stays as it is. Each level averages the one just
// above it, so they must be made in ascending order. Starting from the last level succeeds without
// doing anything.
HRESULT Texture::FilterLevels(UINT from) {
  if (from >= levels_.size() ||
      (Pool() == D3DPOOL_DEFAULT && !(usage_ & (D3DUSAGE_DYNAMIC | D3DUSAGE_AUTOGENMIPMAP))))
    return D3DERR_INVALIDCALL;
  for (size_t i = from + 1; i < levels_.size(); ++i) {
    Image& source = levels_[i - 1]->Pixels();
    Image& to = levels_[i]->Pixels();
    for (UINT y = 0; y < to.height; ++y) {
      for (UINT x = 0; x < to.width; ++x) {
        // Pixel (3, 1) averages source columns 6 and 7 of rows 2 and 3; WritePixel then stores the
        // average in the level's own format.
        WritePixel(to.format, to.Row(static_cast<int>(y)) + x * ColourBytes(to.format),
                   Box(source, x * 2, y * 2));
      }
    }
    to.MarkChanged();
  }
  return D3D_OK;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  Surface* surface = Level(level);
  return surface ? surface->GetDesc(desc) : D3DERR_INVALIDCALL;
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  if (surface == nullptr) return D3DERR_INVALIDCALL;
  *surface = Level(level);
  // The caller's pointer is already null on this path. Otherwise the reference taken next lands on
  // the texture, so a held level keeps the whole chain alive.
  if (*surface == nullptr) return D3DERR_INVALIDCALL;
  (*surface)->AddRef();
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) {
  Surface* surface = Level(level);
  return surface ? surface->LockRect(lockedRect, rect, flags) : D3DERR_INVALIDCALL;
}

HRESULT Texture::UnlockRect(UINT level) {
  Surface* surface = Level(level);
  return surface ? surface->UnlockRect() : D3DERR_INVALIDCALL;
}

// Accepted without recording anything; changed areas are marked when a level is unlocked.
HRESULT Texture::AddDirtyRect(const RECT*) {
  return D3D_OK;
}

// Buffers.

template <class Interface, class Desc>
Buffer<Interface, Desc>::Buffer(Device* device, UINT length, DWORD usage, D3DPOOL pool, D3DFORMAT format,
                                DWORD fvf)
    : Resource<Interface>(device, pool, false),
      bytes_(length, 0),
      usage_(usage),
      format_(format),
      fvf_(fvf) {}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::QueryInterface(REFIID riid, void** object) {
  const IID* own = std::is_same_v<Interface, IDirect3DVertexBuffer9> ? &IID_IDirect3DVertexBuffer9
                                                                     : &IID_IDirect3DIndexBuffer9;
  return AnswerQuery(this, riid, object, {&IID_IDirect3DResource9, own});
}

// Size 0 locks from the offset to the end.
template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Lock(UINT offset, UINT size, void** data, DWORD) {
  if (data == nullptr) return D3DERR_INVALIDCALL;
  *data = nullptr;
  // Comparing size with what remains after the offset avoids a sum that could wrap: in 100 bytes,
  // offset 60 with size 50 fails, as 50 > 40. The offset test must come first, or the subtraction
  // itself would wrap.
  if (locked_ || offset > bytes_.size() || size > bytes_.size() - offset) return D3DERR_INVALIDCALL;
  *data = bytes_.data() + offset;
  locked_ = true;
  return D3D_OK;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::Unlock() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  return D3D_OK;
}

template <class Interface, class Desc>
HRESULT Buffer<Interface, Desc>::GetDesc(Desc* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  const D3DRESOURCETYPE type =
      std::is_same_v<Interface, IDirect3DVertexBuffer9> ? D3DRTYPE_VERTEXBUFFER : D3DRTYPE_INDEXBUFFER;
  *desc = Desc{};
  desc->Format = format_;
  desc->Type = type;
  desc->Usage = usage_;
  desc->Pool = this->Pool();
  desc->Size = static_cast<UINT>(bytes_.size());
  // Decided at compile time, because an index buffer's description has no FVF field to assign.
  if constexpr (std::is_same_v<Desc, D3DVERTEXBUFFER_DESC>) desc->FVF = fvf_;
  return D3D_OK;
}

// The member templates are defined in this source file, so both kinds are instantiated here for
// other files to link against.
template class Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC>;
template class Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC>;

UINT IndexBuffer::IndexBytes() const {
  D3DINDEXBUFFER_DESC desc;
  // GetDesc is not const in the COM interface, though it only reads the buffer; with a non-null
  // desc it cannot fail.
  const_cast<IndexBuffer*>(this)->GetDesc(&desc);
  return desc.Format == D3DFMT_INDEX32 ? 4 : 2;
}

// Queries.

HRESULT Query::QueryInterface(REFIID riid, void** object) {
  return AnswerQuery(this, riid, object, {&IID_IDirect3DQuery9});
}

HRESULT Query::Issue(DWORD issueFlags) {
  if (issueFlags & ~static_cast<DWORD>(D3DISSUE_END | D3DISSUE_BEGIN)) return D3DERR_INVALIDCALL;
  // Only an issue with the END flag makes the query answerable; BEGIN alone, or no flags, puts it
  // back to unissued.
  issued_ = (issueFlags & D3DISSUE_END) != 0;
  return D3D_OK;
}

// Drawing is immediate, so an issued event has always happened.
HRESULT Query::GetData(void* data, DWORD size, DWORD) {
  if (!issued_) return S_FALSE;
  // Null data or size 0 just asks for the status and gets S_OK. A buffer too small for a BOOL, say
  // 2 bytes, is refused rather than partly filled.
  if (data != nullptr && size >= sizeof(BOOL)) {
    BOOL done = TRUE;
    std::memcpy(data, &done, sizeof(done));
  } else if (data != nullptr && size != 0) {
    return D3DERR_INVALIDCALL;
  }
  return S_OK;
}

}  // namespace layer::d3d9
