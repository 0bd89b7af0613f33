#pragma once

// The internal calls of the managed LineRenderer, TrailRenderer, Projector and Skybox: the
// line's points, widths and colours and the fields of the other three.
void AddLineTrailProjectorBindingsRegistration();
