#pragma once

// The internal calls of the managed TextAsset: its content as text and as bytes.
bool RegisterTextAssetBindings();
