// The actor state records (148-153) of the game server's message 64: fade
// in and out, removal, and the masked update of an actor's fields and walk.
// Each takes the actor the message addresses and the record (with its
// length); the renew record also the message's time.
#pragma once

#include <cstddef>
#include <cstdint>

class CActorCl;

void OnActorStatusRenew(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize, uint32_t dwNow);
void OnActorStatusShow(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize);
void OnActorStatusHide(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize);
void OnActorStatusLeave(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize);
void OnActorStatusPosition(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize);
void OnActorStatusUpdate(CActorCl* pAddressed, const uint8_t* pRecord, size_t uSize);
