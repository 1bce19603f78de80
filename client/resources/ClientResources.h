// The client program's resource table: strings, icons and accelerators.
#pragma once

#include <layer/resources.h>

const layer::ResourceTable& ClientResources();
