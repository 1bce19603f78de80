/*
 * Passes the chat-room messages to the chat-room manager. The manager is fetched anew for each
 * message, so no pointer is kept between calls, and without one the message is dropped. Bytes and
 * size go on unchanged and are not looked at here.
 */
#include "RecvChatRoom.h"

#include "CChatRoomManagerCl.h"

void RecvChatRoomInfo(const uint8_t* pMsg, size_t uSize) {
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->OnRoomInfo(pMsg, uSize);
}

void RecvChatRoomUpdate(const uint8_t* pMsg, size_t uSize) {
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->OnRoomUpdate(pMsg, uSize);
}

void RecvChatRoomSettingsRes(const uint8_t* pMsg, size_t uSize) {
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->OnSettingsResult(pMsg, uSize);
}

void RecvChatRoomLeave(const uint8_t* pMsg, size_t uSize) {
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->OnRoomLeft(pMsg, uSize);
}

void RecvChatRoomFace(const uint8_t* pMsg, size_t uSize) {
  if (CChatRoomManagerCl* pRooms = GetChatRoomManager()) pRooms->OnFaceExpression(pMsg, uSize);
}
