/*
 * Passes captions to CaptionWithoutMarkers, adding no rule of its own.
 */
#include "lsp/Captions.h"

#include "ide/IdeHost.h"

std::string DisplayCaption(std::string_view caption) { return CaptionWithoutMarkers(caption); }
