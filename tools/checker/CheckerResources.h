// The checker's resources as code: dialog 113 and its control ids.
#pragma once

#include <layer/resources.h>

enum : int {
  IDD_CHECKER = 113,
  IDC_REPORT = 1001,
  IDC_SUPPORT = 1002,
  IDC_COPY = 1003,
  IDC_SAVE = 1004,
  IDC_START = 1005,
};

const layer::ResourceTable& CheckerResources();
