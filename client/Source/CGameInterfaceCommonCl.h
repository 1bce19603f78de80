// The client's layer over the engine's service locator: the image banks and
// the image sources. Creating and releasing them is the client interface's job.
#pragma once

#include <ZivA_CNGameInterfaceX.h>

class CImageBankMap;
class CImageSrcRegistry;

class CGameInterfaceCommonCl : public qvk::CNGameInterfaceX {
 public:
  CImageBankMap* m_pImageBankMap = nullptr;
  CImageSrcRegistry* m_pImageSrcRegistry = nullptr;
};
