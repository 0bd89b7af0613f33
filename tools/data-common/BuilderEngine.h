#pragma once

// The engine as the data tools run it: the registry with every class of the engine and the
// scripting manager's, the persistent manager and the global managers, no player loop and no
// display; shaders parse against the builder's device (BuilderGfxDevice.h). The data tool and
// the sample writer call it once, before they make anything.
void StartBuilderEngine();

class Object;

// A global manager of the class, reset and named after it, as the data files store it; null for
// a class the registry cannot make (a negative ID: a slot the player leaves empty).
Object* MakeManager(int classID);
