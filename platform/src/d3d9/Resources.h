// The device's resources: textures with their level surfaces, stand-alone
// surfaces (back buffer, depth buffer, off-screen plain), vertex and index
// buffers, state blocks and queries.
//
// Counting: a child's first public reference holds one on its device and its
// last gives it back. A child bound to the device (texture stage, stream,
// indices) outlives its last public reference until it is unbound; one the
// device owns (back buffer, auto depth buffer) lives as long as the device.
#pragma once

#include "Com.h"
#include "Image.h"

#include <memory>
#include <vector>

namespace layer::d3d9 {

// Reports a child's creation and end to the device (live default-pool
// children block Reset).
void NoteDefaultPoolChild(Device* device, int change);
void DeviceAddRef(Device* device);
void DeviceRelease(Device* device);
IDirect3DDevice9* DeviceInterface(Device* device);

template <class Interface>
class DeviceChild : public Interface {
 public:
  ULONG STDMETHODCALLTYPE AddRef() override {
    if (count_++ == 0) DeviceAddRef(device_);
    return count_;
  }
  ULONG STDMETHODCALLTYPE Release() override {
    if (count_ == 0) return 0;
    ULONG left = --count_;
    if (left == 0) {
      Device* device = device_;
      if (!Kept()) delete this;
      DeviceRelease(device);
    }
    return left;
  }

  // A binding on the device: keeps the object without a public reference.
  void Bind() { ++binds_; }
  void Unbind() {
    --binds_;
    if (count_ == 0 && !Kept()) delete this;
  }
  // The device gives up an object it owns.
  void Disown() {
    owned_ = false;
    if (count_ == 0 && !Kept()) delete this;
  }
  ULONG PublicCount() const { return count_; }
  D3DPOOL Pool() const { return pool_; }
  Device* OwnerDevice() const { return device_; }

 protected:
  // owned: the device owns the object, which starts with no public reference.
  DeviceChild(Device* device, D3DPOOL pool, bool owned) : device_(device), pool_(pool), owned_(owned) {
    if (!owned_) AddRef();
    if (pool_ == D3DPOOL_DEFAULT && !owned_) NoteDefaultPoolChild(device_, +1);
  }
  ~DeviceChild() override {
    if (pool_ == D3DPOOL_DEFAULT && !wasOwned()) NoteDefaultPoolChild(device_, -1);
  }
  HRESULT GiveDevice(IDirect3DDevice9** device) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    *device = DeviceInterface(device_);
    (*device)->AddRef();
    return D3D_OK;
  }
  Device* device_;

 private:
  bool Kept() const { return binds_ > 0 || owned_; }
  bool wasOwned() const { return createdOwned_; }
  ULONG count_ = 0;
  int binds_ = 0;
  D3DPOOL pool_;
  bool owned_;
  bool createdOwned_ = owned_;
};

template <class Interface>
class Resource : public DeviceChild<Interface> {
 public:
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override { return this->GiveDevice(device); }
  DWORD STDMETHODCALLTYPE SetPriority(DWORD priority) override {
    DWORD old = priority_;
    if (this->Pool() == D3DPOOL_MANAGED) priority_ = priority;
    return old;
  }
  DWORD STDMETHODCALLTYPE GetPriority() override { return priority_; }
  void STDMETHODCALLTYPE PreLoad() override {}

 protected:
  using DeviceChild<Interface>::DeviceChild;

 private:
  DWORD priority_ = 0;
};

class Texture;

class Surface final : public Resource<IDirect3DSurface9> {
 public:
  // A stand-alone surface (owned: the device's back buffer or depth buffer).
  Surface(Device* device, D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool, bool lockable,
          bool owned);
  // A level of a texture: counted on the texture.
  Surface(Texture* texture, D3DFORMAT format, UINT width, UINT height, DWORD usage, D3DPOOL pool,
          bool lockable);

  ~Surface() override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT STDMETHODCALLTYPE GetContainer(REFIID riid, void** container) override;
  HRESULT STDMETHODCALLTYPE GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT STDMETHODCALLTYPE LockRect(D3DLOCKED_RECT* lockedRect, const RECT* rect, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect() override;
  HRESULT STDMETHODCALLTYPE GetDC(HDC* dc) override;
  HRESULT STDMETHODCALLTYPE ReleaseDC(HDC dc) override;

  Image& Pixels() { return image_; }
  bool Locked() const { return locked_; }
  DWORD Usage() const { return usage_; }
  // Render-target locks also need the device's lockable back buffer.
  void SetLockable(bool lockable) { lockable_ = lockable; }

 private:
  Image image_;
  Texture* container_ = nullptr;
  DWORD usage_;
  bool lockable_;
  bool locked_ = false;
  bool readOnlyLock_ = false;
  RECT lockedArea_{};
};

class Texture final : public Resource<IDirect3DTexture9> {
 public:
  Texture(Device* device, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool);

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD STDMETHODCALLTYPE SetLOD(DWORD lod) override;
  DWORD STDMETHODCALLTYPE GetLOD() override { return lod_; }
  DWORD STDMETHODCALLTYPE GetLevelCount() override;
  HRESULT STDMETHODCALLTYPE SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filterType) override;
  D3DTEXTUREFILTERTYPE STDMETHODCALLTYPE GetAutoGenFilterType() override { return autoGenFilter_; }
  void STDMETHODCALLTYPE GenerateMipSubLevels() override;
  HRESULT STDMETHODCALLTYPE GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT STDMETHODCALLTYPE GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT STDMETHODCALLTYPE LockRect(UINT level, D3DLOCKED_RECT* lockedRect, const RECT* rect,
                                     DWORD flags) override;
  HRESULT STDMETHODCALLTYPE UnlockRect(UINT level) override;
  HRESULT STDMETHODCALLTYPE AddDirtyRect(const RECT* dirtyRect) override;

  // Fills the levels below `from` from the level above each; D3DERR_INVALIDCALL
  // for a level past the last or a texture that cannot be locked.
  HRESULT FilterLevels(UINT from);

  // Level 0 as sampled.
  Image& Top() { return levels_[0]->Pixels(); }

 private:
  Surface* Level(UINT level) { return level < levels_.size() ? levels_[level].get() : nullptr; }
  std::vector<std::unique_ptr<Surface>> levels_;
  DWORD usage_;
  DWORD lod_ = 0;
  D3DTEXTUREFILTERTYPE autoGenFilter_ = D3DTEXF_LINEAR;
};

// Bytes of a vertex or index buffer.
template <class Interface, class Desc>
class Buffer : public Resource<Interface> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE Lock(UINT offset, UINT size, void** data, DWORD flags) override;
  HRESULT STDMETHODCALLTYPE Unlock() override;
  HRESULT STDMETHODCALLTYPE GetDesc(Desc* desc) override;

  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 protected:
  Buffer(Device* device, UINT length, DWORD usage, D3DPOOL pool, D3DFORMAT format, DWORD fvf);

 private:
  std::vector<uint8_t> bytes_;
  DWORD usage_;
  D3DFORMAT format_;
  DWORD fvf_;
  bool locked_ = false;
};

class VertexBuffer final : public Buffer<IDirect3DVertexBuffer9, D3DVERTEXBUFFER_DESC> {
 public:
  VertexBuffer(Device* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
      : Buffer(device, length, usage, pool, D3DFMT_VERTEXDATA, fvf) {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
};

class IndexBuffer final : public Buffer<IDirect3DIndexBuffer9, D3DINDEXBUFFER_DESC> {
 public:
  IndexBuffer(Device* device, UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool)
      : Buffer(device, length, usage, pool, format, 0) {}
  D3DRESOURCETYPE STDMETHODCALLTYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
  UINT IndexBytes() const;
};

class Query final : public DeviceChild<IDirect3DQuery9> {
 public:
  Query(Device* device, D3DQUERYTYPE type) : DeviceChild(device, D3DPOOL_DEFAULT, false), type_(type) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override { return GiveDevice(device); }
  D3DQUERYTYPE STDMETHODCALLTYPE GetType() override { return type_; }
  DWORD STDMETHODCALLTYPE GetDataSize() override { return sizeof(BOOL); }
  HRESULT STDMETHODCALLTYPE Issue(DWORD issueFlags) override;
  HRESULT STDMETHODCALLTYPE GetData(void* data, DWORD size, DWORD getDataFlags) override;

 private:
  D3DQUERYTYPE type_;
  bool issued_ = false;
};

}  // namespace layer::d3d9
