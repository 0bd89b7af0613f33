#pragma once

// Puts the script classes (TextAsset, MonoBehaviour, MonoScript) in place of their registry
// entries; call before RegisterAllClasses.
void InstallScriptClassImplementations();
// The same with the scripting manager's class (MonoManager), where scripts run: the player, the
// data tools and the fuzz targets that load scripts. Elsewhere its stand-in stays.
void InstallScriptingClassImplementations();
// Lets the runtime's manager fill and clear the common scripting classes and the ClassID lookup
// at each assembly load, and release script instances before a reload; gives the component
// rules (adding, removal, destruction, cloning) what they need of script components; attaches
// the loading thread to the runtime and runs a behaviour's disable methods before it is unloaded;
// answers asset bundles' script-type and script-hash questions.
void InstallScriptComponentHooks();
