/*
 * Exposes the managed vector test classes to the native test run.
 */
#include "Runtime/Mono/ManagedTestSupport.h"

KESTO_MANAGED_TEST_CLASS(Vector2Tests)
KESTO_MANAGED_TEST_CLASS(Vector3Tests)
KESTO_MANAGED_TEST_CLASS(Vector4Tests)
