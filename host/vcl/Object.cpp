/*
 * Defines the root destructor and an Assign that always raises.
 */
#include "vcl/Object.h"

#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/SysUtils.h"

TObject::~TObject() = default;

// TIcon::Assign falls back here for non-icon sources.
void TPersistent::Assign(const TPersistent& source) {
  throw EConvertError(Format(SAssignError, {source.ClassName(), ClassName()}));
}
