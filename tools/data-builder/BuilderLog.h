#pragma once

// The build's log for the tool's user: the content's own log entries (Debug.Log and the engine's
// messages while the content builds) and the builder's warnings, written to the log file the
// tool names (tools/build-data prints it), one entry a line.

#include <string>

// Opens (truncates) the log file; false when it cannot be created. Without one, the entries go
// only to the console as the engine prints them.
bool OpenBuilderLog(const std::string& path);
// While the content builds: its log entries join the log file.
void StartContentLog();
void StopContentLog();
// A warning of the builder, on standard error and in the log file.
void BuilderWarning(const std::string& message);
