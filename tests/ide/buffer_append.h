#pragma once
// Appends to the current buffer as a package would: through an undoable writer.

#include <gtest/gtest.h>

#include "editor_chain.h"

/// Appends `text` at the end of the current file's buffer in one undo step.
inline void AppendToCurrentBuffer(const char* text) {
  TEditorChain chain = CurrentEditorChain();
  ASSERT_TRUE(chain.Editor);
  Ref<TIEditWriter> w = Ref<TIEditWriter>::Adopt(chain.Editor->CreateUndoableWriter());
  w->CopyTo(chain.View->CharPosToPos({1000, chain.Editor->LinesInBuffer()}));
  w->Insert(text);
}
