#pragma once
// Everything of the word-list core in one include.

#include "compare/CodePage1250.h"  // IWYU pragma: export
#include "compare/Compare.h"       // IWYU pragma: export
#include "compare/Extended.h"      // IWYU pragma: export
#include "compare/TokenList.h"     // IWYU pragma: export
