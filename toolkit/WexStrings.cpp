/*
 * Fetches the toolkit's texts by id from its own package's table.
 */
#include "toolkit/WexStrings.h"

#include "vcl/Resources.h"

std::string WexResString(int id) { return LoadResString(kWexPackageName, id); }
