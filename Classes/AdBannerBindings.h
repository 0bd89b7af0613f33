#pragma once

// The native side of KestoEngine.ADBannerView and ADInterstitialAd. The wrappers keep their
// native ad in "m_Ptr".
bool RegisterAdBannerBindings();
// Adds the registration once; called from the shell's start-up before the runtime starts.
void AddAdBannerBindingsRegistration();
// Native ads whose wrapper was finalized off the main thread and that wait for the main run
// loop to destroy them.
int GetQueuedAdDestructionCount();
