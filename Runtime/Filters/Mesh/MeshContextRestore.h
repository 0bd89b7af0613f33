#pragma once

class Object;

// Meshes whose vertex or index copies only their stored file still holds are read again from it
// after a lost GL context: the new context's buffers are filled from the file, and the copies go
// again once uploaded.
typedef bool MeshReloadFromDiskFunction(Object* mesh);
void SetMeshReloadFromDiskFunction(MeshReloadFromDiskFunction* function);
// Reads every such mesh again; a mesh that cannot be read again gets one warning.
void RestoreMeshesLostWithTheContext();
