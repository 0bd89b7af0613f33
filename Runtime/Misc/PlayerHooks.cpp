#include "Runtime/Misc/PlayerHooks.h"

namespace
{
    PlayerHooks s_Hooks = {};
}

PlayerHooks& GetPlayerHooks()
{
    return s_Hooks;
}

void SetPlayerHooks(const PlayerHooks* hooks)
{
    s_Hooks = hooks != nullptr ? *hooks : PlayerHooks {};
}
