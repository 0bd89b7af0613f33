#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the avatar target: a humanoid of every body bone and one of the required bones only,
// a generic chain, an empty avatar, each stored whole; the humanoid cut at several points, with
// a huge node count and with a bone index past its skeleton. put(name, bytes) stores one.
void AvatarSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
