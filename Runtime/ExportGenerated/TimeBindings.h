#pragma once

// The native side of KestoEngine.Time's internal calls.
bool RegisterTimeBindings();
