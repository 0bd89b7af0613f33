#pragma once

// The native side of KestoEngine.ADBannerView and ADInterstitialAd. The wrappers keep their
// native ad in "m_Ptr".
bool RegisterAdBannerBindings();
// Adds the registration once, before the runtime starts.
void AddAdBannerBindingsRegistration();
// The shell's start-up: the ads read the screen manager's orientation and height, the main
// screen's scale and the shell's game view, and the bindings are registered.
void InstallAdServices();
// Native ads whose wrapper was finalized off the main thread and that wait for the main run
// loop to destroy them.
int GetQueuedAdDestructionCount();
