#pragma once

// The internal calls of the managed TextMesh: its text settings; a changed value rebuilds the
// text's mesh at once.
void AddTextMeshBindingsRegistration();
