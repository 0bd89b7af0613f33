#pragma once

// Lets engine objects pin their managed wrappers through GC handles and clear a wrapper's cached
// native pointer when the object goes away. Installed while the runtime runs.
void InstallScriptingObjectBinding();
void UninstallScriptingObjectBinding();
