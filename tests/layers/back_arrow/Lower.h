#pragma once
// The lower of two files, which includes the upper one.

#include "stack/Upper.h"
