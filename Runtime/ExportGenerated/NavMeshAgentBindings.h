#pragma once

// The native side of KestoEngine.NavMeshAgent's internal calls.
bool RegisterNavMeshAgentBindings();
