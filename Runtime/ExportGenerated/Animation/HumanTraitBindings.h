#pragma once

// The internal calls of the managed HumanTrait (the humanoid bone and muscle tables). Added to
// the start-up's registrations once.
void AddHumanTraitBindingsRegistration();
