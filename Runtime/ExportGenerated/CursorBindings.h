#pragma once

// The internal call of the managed Cursor, over the engine's cursor state.
bool RegisterCursorBindings();
