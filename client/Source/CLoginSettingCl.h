// What the login and world-select screens keep across runs, in "./server.ini":
// the last world, whether the account name is remembered, and that name.
// The password typed this run stays in memory only; every save deletes a
// "Password" key that some other tool may have left in the file.
#pragma once

#include <Sys_TNSecureStrBuff.h>

#include <cstdint>
#include <string>

class CLoginSettingCl {
 public:
  static constexpr char kFile[] = "./server.ini";

  // A record that does not decode counts as empty.
  void Load();
  void Save() const;

  qvk::TNSecureStrBuff<260> m_HostText;
  qvk::TNSecureStrBuff<260> m_WorldName;
  qvk::TNSecureStrBuff<65> m_AccountName;
  qvk::TNSecureStrBuff<65> m_ThirdText;
  qvk::TNSecureStrBuff<65> m_Password;
  uint32_t m_adwWords[2] = {};
  bool m_bKeep = false;
};

// The decoded text of a protected record; empty when it does not decode.
template <int N>
std::string DecodeSecureText(const qvk::TNSecureStrBuff<N>& record) {
  char text[N];
  record.GetString(text, N);
  return text;
}
