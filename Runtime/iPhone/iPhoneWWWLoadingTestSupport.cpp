// The loading test engine and its serialized-file writers, compiled into the shell's test
// executable for the web-bundle downloads over the loopback server.
#include "Runtime/Misc/LoadingTestSupport.cpp"
