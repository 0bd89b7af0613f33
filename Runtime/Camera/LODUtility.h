#pragma once

// Operations on a level-of-detail group used by the scripting API.
class LODGroup;

// The group's local reference point and size from the bounds of all its levels' renderers, in
// the group's local space; size is divided by the group's world scale.
void RecalculateLODGroupBounds(LODGroup& group);
// Forces level index to be shown (a negative index clears the forcing); an index past the
// levels, or a group without a manager entry, warns and changes nothing.
void ForceLODLevel(LODGroup& group, int index);
