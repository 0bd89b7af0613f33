#pragma once

// Whether scripts may read the screen back into a texture. Allowed at start-up; a texture
// decoded from a download without read authorization withdraws it for the rest of the run.
bool IsScreenReadAllowed();
void SetScreenReadAllowed(bool allowed);
