// Script components on the test runtime, compiled into the shell's test executable too, so
// script coroutines can wait on the platform download.
#include "Runtime/Mono/MonoBehaviourTestSupport.cpp"
