#pragma once

// The internal calls of the managed Gizmos: the player draws no gizmos.
bool RegisterGizmosBindings();
