#pragma once
// Everything a package sees of the IDE.
#include "ota/CreatorIntf.h"
#include "ota/EditIntf.h"
#include "ota/EditorCommandIntf.h"
#include "ota/ExptIntf.h"
#include "ota/Interface.h"
#include "ota/MenuIntf.h"
#include "ota/Package.h"
#include "ota/ToolServices.h"
#include "ota/Types.h"
