#pragma once

// The component a curve of a class animates on one game object: a material property animates
// the renderer, a script field the script component running that script.
class MonoScript;
class Object;
namespace Kesto
{
class GameObject;
}

Object* FindComponentForCurve(Kesto::GameObject& gameObject, int classID, MonoScript* script);
