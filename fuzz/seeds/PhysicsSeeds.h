#pragma once

// Seeds of the serialized-file target's physics and joint scenes (whole, cut, damaged, with
// values that are not finite or far away) and of the physics transfer target.
void JointSeeds();
void PhysicsSeeds();
