// The chat's place in the game context: the chat data made with its client
// ports, the floor construction's refresh of the command set and the
// character's chat filter, and the per-frame poll of the chat clients.
#pragma once

class CChatDataCl;
class CGameContextCl;
class CMyCharaDataCl;

CChatDataCl* NewChatData();
void PrepareChatForFloor(CGameContextCl& context, const CMyCharaDataCl& own);
