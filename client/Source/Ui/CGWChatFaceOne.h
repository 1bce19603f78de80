// One member's face in a chat room window: the member's portrait and name
// in a portrait frame. An expression other than the plain one (3) falls
// back to it after ten seconds without a change.
#pragma once

#include "CGWBase.h"
#include "Chat/CFaceChatOne.h"

#include <string>

class CGWChatFaceOne : public CGWBase, public CFaceChatOne {
 public:
  static constexpr uint32_t kPlain = kPlainExpression;
  static constexpr uint32_t kHoldMs = 10000;
  enum EMenu : uint32_t { kMenuTrade = 2, kMenuFriend = 3, kMenuRefuse = 4, kMenuInfo = 5, kMenuOwner = 6 };

  CGWChatFaceOne() = default;
  ~CGWChatFaceOne() override;

  int OnCreate(const CGWCreateParams* params) override;
  int OnDraw(CGWDrawContext* ctx, uint32_t value) override;
  int OnCommand(uint32_t code, uintptr_t a, uintptr_t b, uintptr_t c, CGWBase* sender) override;
  int OnContextMenu(uint32_t modifiers, int x, int y) override;
  int OnUpdate() override;

  void SetExpression(uint32_t dwExpression) override;
  // Runs a choice of the member menu.
  void RunMenu(uint32_t dwChoice);

  uint64_t GetMember() const { return GetSpeaker(); }

 private:
  int64_t m_nChangedAt = -1;
};
