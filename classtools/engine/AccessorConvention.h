#pragma once
// How a class (or else its unit) names property accessors and the setter's
// parameter, learnt from the properties it already has:
//
//   property Count: Integer read GetCount write SetCount;
//   procedure SetCount(const ACount: Integer);
//   -> prefixes "Get"/"Set", parameter "A" + name, const
//
// Without such a property: GetX, SetX and AValue, without const.

#include <string>

#include "pascal/Declarations.h"

namespace classtools {

struct TAccessorConvention {
  std::string GetterPrefix = "Get";
  std::string SetterPrefix = "Set";
  std::string ParamName = "AValue";  ///< the whole name, or the prefix when ParamBeforeName
  bool ParamBeforeName = false;      ///< the parameter is ParamName + the property's name
  bool ConstParam = false;

  /// The convention type `typeIndex` shows, else the unit's first, else the default.
  static TAccessorConvention Of(const pascal::Unit& unit, std::size_t typeIndex);

  std::string Getter(const std::string& name) const { return GetterPrefix + name; }
  std::string Setter(const std::string& name) const { return SetterPrefix + name; }
  std::string Param(const std::string& name) const { return ParamBeforeName ? ParamName + name : ParamName; }
};

}  // namespace classtools
