#pragma once

// Puts the animation classes (motion, clip, component, manager, controllers, avatar, animator) in place of the registry
// entries and the stand-in manager; call before the classes are registered.
void InstallAnimationClassImplementations();
