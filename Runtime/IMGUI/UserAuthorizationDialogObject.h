#pragma once

// The authorization manager's dialog in the player: a hidden game object with a Transform and
// the built-in "UserAuthorizationDialog" script, made while a request is pending.
void InstallUserAuthorizationDialog();
