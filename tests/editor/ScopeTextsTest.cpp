// The Kick scope's texts and its clipboard report, from fixed windows.
#include "editor/scope/ScopeReport.h"
#include "editor/scope/ScopeTexts.h"

#include <gtest/gtest.h>
