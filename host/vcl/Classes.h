#pragma once
// The component library's classes unit: everything a package needs of the
// library through one include.
#include "vcl/Component.h"
#include "vcl/Consts.h"
#include "vcl/Events.h"
#include "vcl/Format.h"
#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Object.h"
#include "vcl/Registry.h"
#include "vcl/Resources.h"
#include "vcl/Sets.h"
#include "vcl/Streaming.h"
#include "vcl/Strings.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"
#include "vcl/Types.h"
