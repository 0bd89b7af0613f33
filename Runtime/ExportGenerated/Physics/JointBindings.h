#pragma once

// The internal calls of the managed Joint, HingeJoint, SpringJoint, CharacterJoint and
// ConfigurableJoint. Added to the start-up's registrations once.
void AddJointBindingsRegistration();
