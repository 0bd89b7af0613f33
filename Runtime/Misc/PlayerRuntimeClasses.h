#pragma once

// Puts the player runtime's managers (input, player, quality, build settings and the resource
// manager) in place of their registry-only entries. Call before RegisterAllClasses.
void InstallPlayerRuntimeClasses();
