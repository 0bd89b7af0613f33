#pragma once

// The native side of the internal calls of KestoEngine.NavMesh, NavMeshPath, OffMeshLink,
// OffMeshLinkData and NavMeshObstacle.
bool RegisterNavMeshBindings();
