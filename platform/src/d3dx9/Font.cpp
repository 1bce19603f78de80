/*
 * Creates a font object for a Direct3D device and hands its description and device back on
 * request. D3DXCreateFontA makes the GDI font first, then wraps it with the description in a
 * counted Font object, whose first reference goes to the caller. The object keeps the GDI font and
 * a device reference until the last Release, which gives up both.
 */
#include <d3dx9core.h>

#include <atomic>
#include <cstring>

const IID IID_ID3DXFont = {0x7a3c1e09, 0x51d2, 0x4f0b, {0x8a, 0x10, 0x2d, 0x63, 0x90, 0x11, 0x01, 0x01}};

namespace {

class Font : public ID3DXFont {
 public:
  Font(IDirect3DDevice9* device, HFONT font, const D3DXFONT_DESCA& desc)
      : m_device(device), m_font(font), m_desc(desc) {
    m_device->AddRef();
  }
  ~Font() {
    DeleteObject(m_font);
    m_device->Release();
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_ID3DXFont) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<ID3DXFont*>(this);
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_count; }
  ULONG STDMETHODCALLTYPE Release() override {
    // Kept in a local because the object, and m_count with it, may be gone by the return.
    const ULONG left = --m_count;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetDevice(IDirect3DDevice9** device) override {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    // The caller gets a reference of its own and must release it.
    m_device->AddRef();
    *device = m_device;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDescA(D3DXFONT_DESCA* desc) override {
    if (desc == nullptr) return D3DERR_INVALIDCALL;
    *desc = m_desc;
    return S_OK;
  }
  // The object holds no resources made by the device, so loss and reset need no work.
  HRESULT STDMETHODCALLTYPE OnLostDevice() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE OnResetDevice() override { return S_OK; }

 private:
  std::atomic<ULONG> m_count{1};
  IDirect3DDevice9* m_device;
  HFONT m_font;  // made with the description, so that the face resolves once and stays
  D3DXFONT_DESCA m_desc;
};

}  // namespace

HRESULT WINAPI D3DXCreateFontA(IDirect3DDevice9* device, INT height, UINT width, UINT weight, UINT mipLevels,
                               BOOL italic, DWORD charSet, DWORD outputPrecision, DWORD quality,
                               DWORD pitchAndFamily, LPCSTR faceName, ID3DXFont** font) {
  // Cleared before the checks, so a failed call leaves null there.
  if (font != nullptr) *font = nullptr;
  if (device == nullptr || font == nullptr) return D3DERR_INVALIDCALL;
  HFONT gdiFont = CreateFontA(height, static_cast<int>(width), 0, 0, static_cast<int>(weight), italic, FALSE,
                              FALSE, charSet, outputPrecision, 0, quality, pitchAndFamily, faceName);
  if (gdiFont == nullptr) return E_OUTOFMEMORY;
  // Records the values asked for, not what GDI picked for them. charSet, outputPrecision, quality
  // and pitchAndFamily are cut to a byte.
  D3DXFONT_DESCA desc{height,
                      width,
                      weight,
                      mipLevels,
                      italic,
                      static_cast<BYTE>(charSet),
                      static_cast<BYTE>(outputPrecision),
                      static_cast<BYTE>(quality),
                      static_cast<BYTE>(pitchAndFamily),
                      {}};
  // FaceName starts zeroed and its last byte is never written, so a name that is too long is cut
  // and still ends in zero.
  if (faceName != nullptr) std::strncpy(desc.FaceName, faceName, LF_FACESIZE - 1);
  *font = new Font(device, gdiFont, desc);
  return S_OK;
}
