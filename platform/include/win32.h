// The Windows platform as the engine and the game see it: one header per
// component below win32/, gathered here.
#pragma once

#include "win32/types.h"
#include "win32/kernel.h"
#include "win32/crt.h"
#include "win32/gdi.h"
#include "win32/user.h"
#include "win32/dbt.h"
