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
#include <memory>
#include <vector>

class CCharaDrawCl;
class CCharaFace;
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
  static constexpr uint32_t kTurnLeft = 127;
  static constexpr uint32_t kTurnRight = 128;
  static constexpr uint32_t kBirthPrev = 164;
  static constexpr uint32_t kBirthNext = 165;
  // The first statistic's static; the others follow in kStatIds.
  static constexpr uint32_t kStatIds[8] = {152, 153, 156, 157, 158, 159, 160, 161};
  // The letters of looks A to E.
  static constexpr uint32_t kLookLetterIds[5] = {135, 138, 141, 144, 147};
  using t_JobRecord = std::array<uint8_t, 160>;
  // The sprite walks through these motions, one every few seconds.
  static constexpr int32_t kMotionCycle[6] = {1, 2, 3, 2, 4, 5};
  static constexpr uint32_t kMotionHoldMs = 5000;
  static constexpr int kFaceSizes = 4;

  CGWndTtlCharaMakeWnd();
  ~CGWndTtlCharaMakeWnd() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnButtonDown(uint32_t buttons, uint32_t keys, int x, int y) override;
  int OnUpdate() override;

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
  // The sprite from job, sex, kind and looks with the job's starting
  // equipment; none when no resource fits. The face follows.
  void RebuildSprite();
  void RebuildFace();
  const CCharaDrawCl* GetSprite() const { return m_pSprite.get(); }
  const CCharaFace* GetFace() const { return m_pFace.get(); }
  int GetFaceSize() const { return m_nFaceSize; }
  int GetDirection() const { return m_nDir; }
  int32_t GetMotion() const { return m_nMotion; }

 private:
  // The job's record of the table when it is there and in place.
  const t_JobRecord* JobRecord(uint32_t dwJob) const;
  void SetStaticText(uint32_t nId, const std::u16string& text);
  void OpenPictures();
  void DrawPicture(CGWDrawContext* ctx, const RECT& client);
  // The skin's parts around the controls: marks, boxes, bars, title and face ground.
  void DrawSkinParts(CGWDrawContext* ctx, const RECT& window, const RECT& client, const RECT& visible);
  void AnimateFace(uint32_t dwNow);
  // Turns the sprite by one of its eight directions.
  void Turn(int nDelta);
  // A stepper button: the field it moves and its direction; false for another control.
  bool Step(uint32_t nCtrlId);

  t_CharaMakeParam* m_pRecord = nullptr;
  std::vector<t_JobRecord> m_JobTable;
  std::map<uint32_t, int32_t> m_Pictures;
  CImageBankHandle* m_pPictureBank = nullptr;
  std::unique_ptr<CCharaDrawCl> m_pSprite;
  int m_nDir = 0;
  int32_t m_nMotion = kMotionCycle[0];
  int m_nMotionStep = 0;
  uint32_t m_dwMotionTime = 0;
  // Where the face is drawn and where a right click steps its size (client coordinates).
  RECT m_rcFace{174, 136, 270, 232};
  std::unique_ptr<CCharaFace> m_pFace;
  int m_nFaceSize = 3;
  uint32_t m_dwEyeTime = 0;
  uint32_t m_dwMouthTime = 0;
};
