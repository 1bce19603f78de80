// The DirectX version query: the layer's Direct3D 9 speaks SDK version 31,
// that of 9.0b; without a Direct3D object there is no DirectX 9 at all.
#include <d3dapp.h>
#include <layer/d3dapp_control.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

namespace {

struct Answer {
  HRESULT result;
  DWORD version;
  std::string text;
};

std::mutex g_lock;
std::optional<Answer> g_override;

constexpr DWORD kLayerVersion = 0x00090002;
constexpr const char* kLayerVersionText = "9.0b";

// Creating the object is the whole test, so it is released at once. Having no Direct3D is still
// S_OK, with version 0.
Answer Probe() {
  IDirect3D9* pD3D = Direct3DCreate9(D3D_SDK_VERSION);
  if (pD3D == nullptr) return {S_OK, 0, ""};
  pD3D->Release();
  return {S_OK, kLayerVersion, kLayerVersionText};
}

}  // namespace

HRESULT GetDXVersion(DWORD* pdwDirectXVersion, char* strDirectXVersion, int cchDirectXVersion) {
  if (pdwDirectXVersion == nullptr || strDirectXVersion == nullptr || cchDirectXVersion < 2)
    return E_INVALIDARG;
  std::optional<Answer> forced;
  {
    // Copied under the lock so that Probe runs without holding it.
    std::lock_guard<std::mutex> guard(g_lock);
    forced = g_override;
  }
  const Answer answer = forced ? *forced : Probe();
  // On failure both outputs stay untouched.
  if (FAILED(answer.result)) return answer.result;
  *pdwDirectXVersion = answer.version;
  // Cuts the text to leave room for the terminator: a buffer of 4 takes "9.0" from "9.0b".
  const size_t length = std::min(answer.text.size(), static_cast<size_t>(cchDirectXVersion - 1));
  std::memcpy(strDirectXVersion, answer.text.data(), length);
  strDirectXVersion[length] = '\0';
  return answer.result;
}

namespace layer::d3dappcontrol {

// Stays in force for later GetDXVersion calls until Clear, and replaces an earlier override. A
// null text becomes an empty string.
void OverrideDXVersion(HRESULT result, DWORD version, const char* text) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_override = Answer{result, version, text != nullptr ? text : ""};
}

void Clear() {
  std::lock_guard<std::mutex> guard(g_lock);
  g_override.reset();
}

}  // namespace layer::d3dappcontrol
