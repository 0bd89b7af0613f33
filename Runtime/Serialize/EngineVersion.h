#pragma once

// The release string of this engine build: printed at start-up and written into the metadata
// of every serialized file the engine's tools produce. Files whose stored version differs are
// refused unless their version text ends in a line break followed by "1".
inline const char* GetEngineReleaseString()
{
    return "1.0.0";
}

// Build-target code stored in serialized files. It is a data constant of the file format,
// not a property of the host: this player accepts only files made for target 9.
enum { kSerializedFileTargetPlatform = 9 };
