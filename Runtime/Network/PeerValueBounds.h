#pragma once

// The bounds a peer's values must keep before they are played here: the pose of its
// instantiations and the transform and rigidbody values of its states. A value beyond them (not
// finite, or far out) is refused whole, as the peer's fault.

// Positions, velocities and angular velocities within this on each axis.
const float kMaxPeerCoordinate = 1e7f;
// A transform's scale within this on each axis (a unit mesh 100 km across).
const float kMaxPeerScale = 1e5f;
// A rotation's length within this of 1.
const float kPeerRotationTolerance = 0.01f;

// Null when each of the three values is finite and within the bound; otherwise reason.
const char* CheckPeerVector(const float (&values)[3], float bound, const char* reason);
// Null for a finite rotation of about unit length; otherwise why not.
const char* CheckPeerRotation(const float (&rotation)[4]);
// Null when the position and the rotation are both within their bounds; otherwise why not.
const char* CheckPeerPose(const float (&position)[3], const float (&rotation)[4]);
