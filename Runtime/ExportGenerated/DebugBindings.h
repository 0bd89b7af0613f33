#pragma once

// The internal calls of KestoEngine.Debug that feed the engine log.
bool RegisterDebugBindings();
