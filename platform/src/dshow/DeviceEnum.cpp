/*
 * Answers a COM client that looks for audio renderers, through a chain of small objects. The
 * enumerator from CreateDeviceEnum gathers the names up front, EnumMoniker hands out one Moniker
 * per name, and a moniker yields either a property bag holding the name or a renderer filter. The
 * name is copied from object to object, so none depends on the one that made it.
 */
#include "DeviceEnum.h"

#include "com/ComObject.h"

#include <dshow.h>
#include <dsound.h>

#include <string>
#include <vector>

namespace layer::dshow {
namespace {

constexpr char kDefaultRenderer[] = "Default DirectSound Device";
constexpr char kDevicePrefix[] = "DirectSound: ";

// Converts from code page 932. One unit per byte plus the terminator is room enough, as a byte
// gives at most one UTF-16 unit. n counts the terminator, so "abc" gives 4 and is cut to 3; a
// failed conversion gives an empty string.
std::u16string Wide(const std::string& text) {
  std::u16string wide(text.size() + 1, u'\0');
  const int n = MultiByteToWideChar(932, 0, text.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n - 1 : 0);
  return wide;
}

// An audio renderer: every one sounds through the layer's mixer.
class AudioRenderer : public ComObject<IBaseFilter> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IBaseFilter) return Give(this, ppv);
    return E_NOINTERFACE;
  }
};

class PropertyBag : public ComObject<IPropertyBag> {
 public:
  explicit PropertyBag(std::u16string name) : m_name(std::move(name)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_IPropertyBag) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  // Serves FriendlyName alone, matched with its exact case. VariantClear frees what the variant
  // held, so the caller must have initialised it; the new string is the caller's to free.
  HRESULT Read(LPCOLESTR property, VARIANT* value, IUnknown*) override {
    if (property == nullptr || value == nullptr) return E_POINTER;
    if (std::u16string(property) != u"FriendlyName") return E_INVALIDARG;
    VariantClear(value);
    value->vt = VT_BSTR;
    value->bstrVal = SysAllocString(m_name.c_str());
    return value->bstrVal ? S_OK : E_OUTOFMEMORY;
  }

 private:
  std::u16string m_name;
};

class Moniker : public ComObject<IMoniker> {
 public:
  explicit Moniker(std::u16string name) : m_name(std::move(name)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  // The name plays no part here: each moniker binds to the same kind of renderer. Release gives up
  // the creating reference, leaving the object to the caller, or ending it when riid was refused.
  HRESULT BindToObject(IUnknown*, IMoniker*, REFIID riid, void** ppv) override {
    auto* renderer = new AudioRenderer;
    const HRESULT hr = renderer->QueryInterface(riid, ppv);
    renderer->Release();
    return hr;
  }
  HRESULT BindToStorage(IUnknown*, IMoniker*, REFIID riid, void** ppv) override {
    auto* bag = new PropertyBag(m_name);
    const HRESULT hr = bag->QueryInterface(riid, ppv);
    bag->Release();
    return hr;
  }

 private:
  std::u16string m_name;
};

class EnumMoniker : public ComObject<IEnumMoniker> {
 public:
  explicit EnumMoniker(std::vector<std::u16string> names) : m_names(std::move(names)) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  // With three names, asking for two gives two and S_OK, and asking again gives one and S_FALSE.
  // fetched may be null only when at most one is asked for.
  HRESULT Next(ULONG count, IMoniker** out, ULONG* fetched) override {
    if (out == nullptr || (count > 1 && fetched == nullptr)) return E_POINTER;
    ULONG n = 0;
    for (; n < count && m_at < m_names.size(); ++n) out[n] = new Moniker(m_names[m_at++]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_at = 0;
    return S_OK;
  }

 private:
  std::vector<std::u16string> m_names;
  size_t m_at = 0;
};

BOOL CollectRenderer(LPGUID guid, LPCSTR description, LPCSTR, LPVOID context) {
  // A null GUID marks the primary device, which is already in the list under kDefaultRenderer.
  if (guid != nullptr)
    static_cast<std::vector<std::u16string>*>(context)->push_back(
        Wide(kDevicePrefix + std::string(description)));
  return TRUE;
}

class DeviceEnum : public ComObject<ICreateDevEnum> {
 public:
  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (riid == IID_IUnknown || riid == IID_ICreateDevEnum) return Give(this, ppv);
    return E_NOINTERFACE;
  }
  HRESULT CreateClassEnumerator(REFCLSID category, IEnumMoniker** out, DWORD) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (!(category == CLSID_AudioRendererCategory)) return S_FALSE;
    std::vector<std::u16string> names{Wide(kDefaultRenderer)};
    // The callbacks all run before this call returns, so a pointer to the local vector is enough.
    DirectSoundEnumerateA(CollectRenderer, &names);
    *out = new EnumMoniker(std::move(names));
    return S_OK;
  }
};

}  // namespace

HRESULT CreateDeviceEnum(REFIID riid, void** ppv) {
  auto* devices = new DeviceEnum;
  const HRESULT hr = devices->QueryInterface(riid, ppv);
  devices->Release();
  return hr;
}

}  // namespace layer::dshow
