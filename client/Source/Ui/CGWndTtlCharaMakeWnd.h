// The character-making window: a name, a sex, a job, five looks and a
// birthplace, each written straight into the make record that the
// character-select mode owns; the job's starting numbers and the
// birthplace's picture. OK checks the name and writes title request 17,
// back writes 18.
#pragma once

#include "CGWTitleAllFrame.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class CImageBankHandle;
struct t_CharaMakeParam;

class CGWndTtlCharaMakeWnd : public CGWSkinTtlBaseWnd {
 public:
  static constexpr uint32_t kCtrlId = 125;
  static constexpr uint32_t kOkButton = 110;
  static constexpr uint32_t kBackButton = 111;
  static constexpr uint32_t kNameEdit = 126;
  static constexpr uint32_t kSex1Box = 129;
  static constexpr uint32_t kSex2Box = 130;
  static constexpr uint32_t kJobName = 132;
  static constexpr uint32_t kJobPrev = 131;
  static constexpr uint32_t kBirthPrev = 164;
  static constexpr uint32_t kBirthNext = 165;
  // The first statistic's static; the others follow in kStatIds.
  static constexpr uint32_t kStatIds[8] = {152, 153, 156, 157, 158, 159, 160, 161};
  // The letters of looks A to E.
  static constexpr uint32_t kLookLetterIds[5] = {135, 138, 141, 144, 147};
  using t_JobRecord = std::array<uint8_t, 160>;

  ~CGWndTtlCharaMakeWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;

  void Setup(t_CharaMakeParam* pRecord, const std::vector<t_JobRecord>& table);
  void SetSex(uint32_t dwSex);
  void SetJob(uint32_t dwJob);
  // Looks A to E by index 0 to 4 (their letters shown); look F (index 5) has no static.
  void SetLook(int nIndex, uint32_t dwValue);
  void SetBirthplace(uint32_t dwPlace);
  // The name edit's text through the name checks; true once it is in the record.
  bool CheckName();
  // The bank image shown for the birthplace; -1 without one.
  int32_t GetPictureIndex(uint32_t dwPlace) const;

 private:
  // The job's record of the table when it is there and in place.
  const t_JobRecord* JobRecord(uint32_t dwJob) const;
  void SetStaticText(uint32_t nId, const std::u16string& text);
  void OpenPictures();
  void DrawPicture(CGWDrawContext* ctx, const RECT& client);
  // A stepper button: the field it moves and its direction; false for another control.
  bool Step(uint32_t nCtrlId);

  t_CharaMakeParam* m_pRecord = nullptr;
  std::vector<t_JobRecord> m_JobTable;
  std::map<uint32_t, int32_t> m_Pictures;
  CImageBankHandle* m_pPictureBank = nullptr;
};
