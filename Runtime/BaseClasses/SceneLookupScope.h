#pragma once

namespace Kesto { class GameObject; }

// Which game objects the scene's lookups reach (by path, by tag, the main camera, and the scene
// searches by type): every one while no scope is set. A program that holds the objects of
// several scenes at once (the data tool while a content builds) sets a scope, so that a scene's
// lookups find only that scene's objects.
typedef bool (*SceneLookupScope)(Kesto::GameObject& gameObject);
// Null sets no scope.
void SetSceneLookupScope(SceneLookupScope scope);
bool IsInSceneLookupScope(Kesto::GameObject& gameObject);
