#pragma once
// A spy in front of the running host's tool services, for the snapshot's
// tests: it forwards every call down the chain ToolServices -> module ->
// editor -> reader to the real host, records the reader's GetText calls, and
// can make one step of the chain raise.
//
//   THostSpy spy;                 // installs itself as ToolServices
//   RunSomething();
//   EXPECT_EQ(spy.Reads().size(), 2u);
//   // the destructor puts the host's ToolServices back
//
// The spy's own wrappers are host objects too (they count in
// LiveHostObjects), and each holds one reference on the object it wraps.

#include <memory>
#include <string>
#include <vector>

#include "ota/ToolServices.h"

struct TGetTextCall {
  int Offset;
  int Count;
  friend bool operator==(const TGetTextCall&, const TGetTextCall&) = default;
};

/// Steps of the chain that the spy can make raise, each with "spy: <step>".
enum class TSpyThrow { None, GetView, LinesInBuffer, CreateReader, CreateUndoableWriter };

class THostSpy {
 public:
  THostSpy();
  ~THostSpy();
  THostSpy(const THostSpy&) = delete;
  THostSpy& operator=(const THostSpy&) = delete;

  const std::vector<TGetTextCall>& Reads() const { return state_->Reads; }
  void ThrowAt(TSpyThrow step) { state_->Throw = step; }
  /// Readers alive when the last undoable writer was asked for (-1: never asked).
  int ReadersAtWriter() const { return state_->ReadersAtWriter; }

  struct TState {
    std::vector<TGetTextCall> Reads;
    TSpyThrow Throw = TSpyThrow::None;
    int ReadersAtWriter = -1;
  };

 private:
  std::shared_ptr<TState> state_;
  TIToolServices* real_;
  TIToolServices* spy_;
};
