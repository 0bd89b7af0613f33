#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// The UI sample's input: the input manager gains the axes the UI kit's event camera reads by
// default ("UiScrollAxis", "UiVerticalAxis", "UiHorizontalAxis"), and "Sample UI Box", a box
// collider under the main camera, carries the sample assembly's SampleMouse (the UI sample's
// script gives it its mesh).
bool AddSampleUIEventObjects(MonoManager& scripting, std::vector<ObjectToWrite>& mainData, int32_t& localID);
