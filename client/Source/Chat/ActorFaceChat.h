// The face chat's share of the actor messages: an actor's emote (74, 76)
// changes the expression of its faces, and a party NPC's talk (209) speaks
// in the party's faces.
#pragma once

#include <cstdint>
#include <string>

class CActorCl;

// The emote's face expression with kind 2 when the actor has a face of
// that kind open, and with kind 4 when it is a member of the own party;
// nothing for an emote the list does not hold or without the face chat.
void ExpressActorEmote(const CActorCl& actor, uint32_t dwEmote);
// The party NPC's line in the party's faces (kind 4, plain expression).
void SpeakPartyNpcTalk(uint64_t qwId, const std::u16string& name, const std::u16string& text);
