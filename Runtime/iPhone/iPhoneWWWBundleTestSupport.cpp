// The asset-bundle fixtures, compiled into the shell's test executable too.
#include "Runtime/Misc/AssetBundleTestSupport.cpp"
