#pragma once
// The component library's classes unit: line lists, and (as the library grows)
// persistent objects and components.
#include "vcl/Sets.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
