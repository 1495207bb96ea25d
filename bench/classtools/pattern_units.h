#pragma once
// Units that hold a pattern a pass over them could turn quadratic on, each
// with a unit of about the same size without it, to be timed side by side:
//
// - a `//` comment of many "{$" openings after the bodies, and a `{ }` after
//   the final `end.` (the closing the openings would search for);
// - a line of many {$define Dn} directives before the bodies;
// - one class with many overloads of one method name, each with its body
//   (against as many methods of distinct names, spelt as long);
// - many overloads of one routine declared in the interface part, each with
//   its body (against as many routines of distinct names).
//
// The command's line is a method without a body in each pair.

#include <cstdio>
#include <string>

#include "common/unit_generator.h"

struct TPatternPair {
  std::string Pattern;
  std::string Plain;
  int PatternLine = -1;  ///< "procedure Reset;" (from 0) in Pattern
  int PlainLine = -1;    ///< the same in Plain
};

// A generated unit of about `bytes` bytes (its lines are 27 bytes on average).
inline GeneratedUnit GeneratedOfSize(std::size_t bytes) {
  GeneratedUnit unit = GenerateUnit(static_cast<int>(bytes / 27));
  const int lines = static_cast<int>(static_cast<double>(unit.LineCount) * static_cast<double>(bytes) /
                                     static_cast<double>(unit.Text.size()));
  return GenerateUnit(lines);
}

// `unit` with `text` inserted at the start of the line after the first one
// that starts with `after`.
inline std::string InsertedAfterLine(const std::string& unit, const std::string& after, const std::string& text) {
  const std::size_t at = unit.find("\r\n", unit.find("\r\n" + after) + 2) + 2;
  return unit.substr(0, at) + text + unit.substr(at);
}

/// `openings` times "{$" in a `//` comment after the bodies, "{ }" after `end.`.
inline TPatternPair OpeningsInComment(int openings, int lines) {
  const GeneratedUnit base = GenerateUnit(lines);
  std::string comment = "// ";
  for (int k = 0; k < openings; ++k) comment += "{$";
  TPatternPair pair;
  const std::size_t end = base.Text.rfind("end.");
  pair.Pattern = base.Text.substr(0, end) + comment + "\r\n" + base.Text.substr(end) + "{ }\r\n";
  pair.PatternLine = base.MethodLine;
  const GeneratedUnit plain = GeneratedOfSize(pair.Pattern.size());
  pair.Plain = plain.Text;
  pair.PlainLine = plain.MethodLine;
  return pair;
}

/// `defines` times {$define Dn} on one line after "{$R *.DFM}", before the bodies.
inline TPatternPair DefinesOnOneLine(int defines, int lines) {
  const GeneratedUnit base = GenerateUnit(lines);
  std::string line;
  for (int k = 0; k < defines; ++k) line += "{$define D" + std::to_string(k) + "}";
  TPatternPair pair;
  pair.Pattern = InsertedAfterLine(base.Text, "{$R *.DFM}", line + "\r\n");
  pair.PatternLine = base.MethodLine;
  const GeneratedUnit plain = GeneratedOfSize(pair.Pattern.size());
  pair.Plain = plain.Text;
  pair.PlainLine = plain.MethodLine;
  return pair;
}

// One class of `methods` methods with bodies, plus "procedure Reset;"
// without one; each method is named `name(k)` and takes one parameter of
// type T<k>.
template <class Name>
std::string OneClassUnit(int methods, int& resetLine, Name name) {
  std::string text = "unit Overloads;\r\n\r\ninterface\r\n\r\ntype\r\n  TOver = class\r\n  public\r\n";
  std::string bodies;
  for (int k = 0; k < methods; ++k) {
    char number[16];
    std::snprintf(number, sizeof number, "%06d", k);
    const std::string parameter = std::string("(A: T") + number + ")";
    text += "    procedure " + name(number) + parameter + ";\r\n";
    bodies += "procedure TOver." + name(number) + parameter + ";\r\nbegin\r\nend;\r\n\r\n";
  }
  resetLine = 7 + methods;
  text += "    procedure Reset;\r\n  end;\r\n\r\nimplementation\r\n\r\n" + bodies + "end.\r\n";
  return text;
}

/// `overloads` overloads of "Handles", against as many methods named H000000, H000001, ...
inline TPatternPair Overloads(int overloads) {
  TPatternPair pair;
  pair.Pattern = OneClassUnit(overloads, pair.PatternLine, [](const char*) { return std::string("Handles"); });
  pair.Plain = OneClassUnit(overloads, pair.PlainLine, [](const char* number) { return "H" + std::string(number); });
  return pair;
}

// `routines` routines declared in the interface part with their bodies, plus
// "procedure Reset;" without one; each named `name(k)` with one parameter of type T<k>.
template <class Name>
std::string RoutinesUnit(int routines, int& resetLine, Name name) {
  std::string text = "unit Routines;\r\n\r\n{$mode delphi}\r\n\r\ninterface\r\n\r\n";
  std::string bodies;
  for (int k = 0; k < routines; ++k) {
    char number[16];
    std::snprintf(number, sizeof number, "%06d", k);
    const std::string heading = "procedure " + name(number) + "(A: T" + number + ")";
    text += heading + "; overload;\r\n";
    bodies += heading + ";\r\nbegin\r\nend;\r\n\r\n";
  }
  resetLine = 6 + routines;
  text += "procedure Reset;\r\n\r\nimplementation\r\n\r\n" + bodies + "end.\r\n";
  return text;
}

/// `overloads` overloads of the routine "Handles", against as many routines named H000000, H000001, ...
inline TPatternPair RoutineOverloads(int overloads) {
  TPatternPair pair;
  pair.Pattern = RoutinesUnit(overloads, pair.PatternLine, [](const char*) { return std::string("Handles"); });
  pair.Plain = RoutinesUnit(overloads, pair.PlainLine, [](const char* number) { return "H" + std::string(number); });
  return pair;
}
