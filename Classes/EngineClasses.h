#pragma once

// Puts the real class of every library in place of its registry entry, before the classes
// register: the one list of the engine's classes, in the player's order. The player, the data
// tool, the sample writer and the fuzz seed writer call it; each adds what is its own after it
// (the scripting classes where scripts run, InstallScriptingClassImplementations; the player's
// services and hooks).
void InstallEngineClasses();
