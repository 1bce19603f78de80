// Plain copies of account names and passwords: fixed buffers on the stack
// that are zero-filled when they go, and the code-page conversions between
// them, so that no such text passes through a heap string.
#pragma once

#include <win32.h>

#include <cstddef>
#include <cstring>

// Zero-fills memory in a way the compiler keeps.
inline void WipeBytes(void* p, size_t n) {
  volatile unsigned char* q = static_cast<volatile unsigned char*>(p);
  while (n-- > 0) *q++ = 0;
}

template <class TChar, int N>
struct TWipedText {
  TChar m_a[N] = {};
  TWipedText() = default;
  TWipedText(const TWipedText&) = delete;
  TWipedText& operator=(const TWipedText&) = delete;
  ~TWipedText() { Wipe(); }
  void Wipe() { WipeBytes(m_a, sizeof m_a); }
  TChar* Data() { return m_a; }
  const TChar* Data() const { return m_a; }
  static constexpr int Size() { return N; }
  bool Empty() const { return m_a[0] == 0; }
};

template <int N>
using TWipedString = TWipedText<char, N>;
template <int N>
using TWipedWString = TWipedText<char16_t, N>;

// 8-bit (code page 932) to wide text, cut to the buffer; always terminated.
template <int NOut>
void WipedToWide(TWipedWString<NOut>& out, const char* pszText) {
  out.Wipe();
  if (pszText == nullptr || *pszText == 0) return;
  const int n = MultiByteToWideChar(CP_ACP, 0, pszText, -1, out.m_a, NOut);
  if (n <= 0) out.m_a[0] = 0;
  out.m_a[NOut - 1] = 0;
}

// Wide to 8-bit (code page 932) text, cut to the buffer; always terminated.
template <int NOut>
void WipedToNarrow(TWipedString<NOut>& out, const char16_t* pszText) {
  out.Wipe();
  if (pszText == nullptr || *pszText == 0) return;
  const int n = WideCharToMultiByte(CP_ACP, 0, pszText, -1, out.m_a, NOut, nullptr, nullptr);
  if (n <= 0) out.m_a[0] = 0;
  out.m_a[NOut - 1] = 0;
}

#include <Sys_TNSecureStrBuff.h>

// One scrambled record into another, through a wiped plain copy; a record
// that fails its check gives an empty one.
template <int NDst, int NSrc>
void CopySecureText(qvk::TNSecureStrBuff<NDst>& dst, const qvk::TNSecureStrBuff<NSrc>& src) {
  TWipedString<(NSrc > NDst ? NSrc : NDst)> plain;
  src.GetString(plain.Data(), plain.Size());
  plain.m_a[NDst - 1] = 0;
  dst.SetString(plain.Data());
}

// The record as it travels: its bytes with the padding zeroed.
template <int N, class TChar>
void WriteSecureRecord(void* pDst, const qvk::TNSecureStrBuff<N, TChar>& record) {
  using Rec = qvk::TNSecureStrBuff<N, TChar>;
  auto* p = static_cast<unsigned char*>(pDst);
  std::memset(p, 0, sizeof(Rec));
  std::memcpy(p, &record.m_usKey, sizeof record.m_usKey);
  std::memcpy(p + 2, &record.m_usLength, sizeof record.m_usLength);
  std::memcpy(p + 4, record.m_abyText, sizeof record.m_abyText);
}

// The record's text into a wiped buffer of at least its capacity.
template <int N, int NOut>
void ReadSecureText(TWipedString<NOut>& out, const qvk::TNSecureStrBuff<N>& src) {
  static_assert(NOut >= N, "buffer");
  src.GetString(out.Data(), NOut);
}
