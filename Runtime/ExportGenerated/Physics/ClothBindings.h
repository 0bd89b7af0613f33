#pragma once

// The internal calls of the managed Cloth, InteractiveCloth, SkinnedCloth and ClothRenderer.
// Added to the start-up's registrations once.
void AddClothBindingsRegistration();
