#pragma once

// Poses a hierarchy from a legacy clip without any animation component: every curve of the
// clip with at least two keys is bound below the game object and written once, at one time.
// Nothing is kept between calls; curves that do not bind are skipped silently.
class AnimationClip;
namespace Kesto
{
class GameObject;
}

void SampleAnimation(Kesto::GameObject& gameObject, AnimationClip& clip, float time, int wrapMode);
