#include "Runtime/Mono/ManagedTestSupport.h"

// The runner's own checks, so a broken harness can't pass silently.
KESTO_MANAGED_TEST_CLASS(CheckTests)
