#pragma once

// Puts the script classes (TextAsset, MonoBehaviour, MonoScript) in place of their registry
// entries; call before RegisterAllClasses.
void InstallScriptClassImplementations();
// Lets the runtime's manager fill and clear the common scripting classes and the ClassID lookup
// at each assembly load, and release script instances before a reload; gives the component
// rules (adding, removal, destruction, cloning) what they need of script components; attaches
// the loading thread to the runtime and runs a behaviour's disable methods before it is unloaded;
// answers asset bundles' script-type and script-hash questions.
void InstallScriptComponentHooks();
