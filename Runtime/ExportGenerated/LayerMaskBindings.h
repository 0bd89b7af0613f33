#pragma once

// LayerMask.LayerToName and LayerMask.NameToLayer over the tag manager's layer table.
bool RegisterLayerMaskBindings();
