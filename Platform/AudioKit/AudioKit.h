#pragma once
// The audio kit: our own mixer behind the interface the audio subsystem calls.

#include "Platform/AudioKit/AudioKitTypes.h"
#include "Platform/AudioKit/Channel.h"
#include "Platform/AudioKit/ChannelGroup.h"
#include "Platform/AudioKit/DSP.h"
#include "Platform/AudioKit/KitMemory.h"
#include "Platform/AudioKit/Reverb.h"
#include "Platform/AudioKit/Sound.h"
#include "Platform/AudioKit/System.h"
