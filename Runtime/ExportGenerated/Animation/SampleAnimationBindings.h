#pragma once

// Installs the clip sampling behind the managed GameObject.SampleAnimation (registered with the
// other GameObject calls) at the start-up's registrations. Idempotent.
void InstallSampleAnimationBinding();
