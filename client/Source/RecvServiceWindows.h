// The service windows the server opens and closes and waits for the client's
// word on: shop (214, 216), bank (218, 220) and growth-item creator (398,
// 400), each answered with its type + 1; and the request to open a crafting
// window by its window id (325).
#pragma once

#include <cstddef>
#include <cstdint>

void RecvServiceWindowOpen(const uint8_t* pMsg, size_t uSize);   // 214, 218, 398
void RecvServiceWindowClose(const uint8_t* pMsg, size_t uSize);  // 216, 220, 400
void RecvWindowOpenReq(const uint8_t* pMsg, size_t uSize);       // 325
