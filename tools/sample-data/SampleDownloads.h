#pragma once

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The application and download checks of the sample scene: the images its script downloads from
// the streaming-assets folder (Data/Raw: a 16 x 8 PNG, a 32 x 16 JPEG, a damaged PNG, the JPEG
// cut in half and the 550 Hz tone of SampleAudio.h), the
// text asset "Sample Text" and the "Sample App Bindings" object running SampleAppBindings. With a
// variant class name (the writer's -appvariant), an object running that class is added too.
// Local IDs 8100 to 8499. False when a file cannot be written.
bool AddSampleDownloads(const std::string& dataFolder, const std::string& variantClass, std::vector<ObjectToWrite>& objects,
    MonoManager& scripting);
