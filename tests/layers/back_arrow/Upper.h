#pragma once
// The upper of two files.

#include "stack/Lower.h"
