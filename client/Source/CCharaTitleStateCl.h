// The titles one character owns and the one it shows. Title 1 is the
// personal title, which the character owns while one of its owner words is
// set and its text A is not empty; ids 0 and 1 never stand in the owned list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct t_OwnedTitle {
  uint32_t m_dwId = 0;
  uint32_t m_dwWord1 = 0;
  uint32_t m_dwWord2 = 0;
};

struct t_PersonalTitle {
  std::u16string m_TextA;
  std::u16string m_TextB;
  uint32_t m_dwOwner1 = 0;
  uint32_t m_dwOwner2 = 0;
  uint32_t m_dwValue1 = 0;
  uint32_t m_dwValue2 = 0;
  std::u16string m_TextC;  // the third text the server's personal-title message carries

  bool IsPresent() const { return (m_dwOwner1 != 0 || m_dwOwner2 != 0) && !m_TextA.empty(); }
};

class CCharaTitleStateCl {
 public:
  static constexpr uint32_t kPersonalTitle = 1;
  static constexpr size_t kListRecordSize = 36;

  // Takes the owned titles, the personal title and the selection from a
  // record 226 of uSize bytes; the owned titles and texts that do not fit
  // in the record are not read. False for a record of another id or too
  // short for its fixed fields.
  bool SetFromChunk(const uint8_t* pRecord, size_t uSize);
  // False for ids 0 and 1; true (nothing changes) for an owned id.
  bool AddTitle(uint32_t dwId, uint32_t dwWord1, uint32_t dwWord2);
  bool RemoveTitle(uint32_t dwId);
  bool IsOwned(uint32_t dwId) const;
  // Sets the personal title and answers whether it is present.
  bool SetPersonal(uint32_t dwOwner1, uint32_t dwOwner2, const std::u16string& textB, const std::u16string& textA,
                   uint32_t dwValue1, uint32_t dwValue2, const std::u16string& textC = {});
  const t_PersonalTitle* GetPersonal() const { return m_Personal.IsPresent() ? &m_Personal : nullptr; }
  // Any id while none is selected; afterwards only an owned one (so never
  // back to 0). A refused change keeps the selection and answers false.
  bool Select(uint32_t dwId);

  uint32_t Selected() const { return m_dwSelected; }
  const std::vector<t_OwnedTitle>& Owned() const { return m_Owned; }

 private:
  std::vector<t_OwnedTitle> m_Owned;
  t_PersonalTitle m_Personal;
  uint32_t m_dwSelected = 0;
};
