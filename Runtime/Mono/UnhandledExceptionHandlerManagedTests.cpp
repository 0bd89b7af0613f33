/*
 * Names one managed test class to the managed-test support macro.
 */
#include "Runtime/Mono/ManagedTestSupport.h"

KESTO_MANAGED_TEST_CLASS(UnhandledExceptionHandlerTests)
