// One member's face in a chat room window: the member's name in a portrait
// frame and the expression it shows. An expression other than the plain one
// (3) falls back to it after ten seconds without a change.
#pragma once

#include "CGWBase.h"

#include <string>

class CGWChatFaceOne : public CGWBase {
 public:
  static constexpr uint32_t kPlain = 3;
  static constexpr uint32_t kHoldMs = 10000;
  enum EMenu : uint32_t { kMenuTrade = 2, kMenuFriend = 3, kMenuRefuse = 4, kMenuInfo = 5, kMenuOwner = 6 };

  CGWChatFaceOne() = default;
  ~CGWChatFaceOne() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnContextMenu(uint32_t modifiers, int x, int y) override;
  int OnUpdate() override;

  void SetFace(const std::u16string& name, uint64_t qwMember, uint32_t dwExpression);
  void SetExpression(uint32_t dwExpression);
  // The member speaks a line: the frame lights up until the next change.
  void Speak();
  // Runs a choice of the member menu.
  void RunMenu(uint32_t dwChoice);

  uint64_t GetMember() const { return m_qwMember; }
  uint32_t GetExpression() const { return m_dwExpression; }
  const std::u16string& GetName() const { return m_Name; }

 private:
  std::u16string m_Name;
  uint64_t m_qwMember = 0;
  uint32_t m_dwExpression = kPlain;
  int64_t m_nChangedAt = -1;
  bool m_bSpeaking = false;
};
