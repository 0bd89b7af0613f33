#pragma once

// The static-batching index buffer is process-wide; the device destructor frees it.
void FreeStaticBatchIndexBuffer();
