/*
 * Names three managed test classes, one macro line for each.
 */
#include "Runtime/Mono/ManagedTestSupport.h"

KESTO_MANAGED_TEST_CLASS(RandomTests)
KESTO_MANAGED_TEST_CLASS(WebTranscoderTests)
KESTO_MANAGED_TEST_CLASS(WebFormTests)
