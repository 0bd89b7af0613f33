#include "Runtime/ExportGenerated/Network/NetworkViewBindings.h"

#include <string>
#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/Network/NetworkBindingStrings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
NetworkView* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<NetworkView>(self);
}

// The argument array as the engine packs it, element for element (null for none).
std::vector<ScriptingObjectPtr> Arguments(MonoArray* args)
{
    std::vector<ScriptingObjectPtr> arguments;
    const size_t count = args != nullptr ? mono_array_length(args) : 0;
    arguments.reserve(count);
    for (size_t i = 0; i < count; ++i)
        arguments.push_back(mono_array_get(args, MonoObject*, i));
    return arguments;
}

void NetworkView_Internal_RPC(MonoObject* self, MonoString* name, int mode, MonoArray* args)
{
    if (NetworkView* view = Self(self))
        view->RPC(NetworkTextFromScripting(name), mode, Arguments(args));
}

void NetworkView_Internal_RPC_Target(MonoObject* self, MonoString* name, int target, MonoArray* args)
{
    if (NetworkView* view = Self(self))
        view->RPCToPlayer(NetworkTextFromScripting(name), target, Arguments(args));
}

MonoObject* NetworkView_get_observed(MonoObject* self)
{
    NetworkView* view = Self(self);
    Kesto::Component* observed = view != nullptr ? view->GetObserved() : nullptr;
    return observed != nullptr ? ScriptingObjectOfObject(observed) : nullptr;
}

void NetworkView_set_observed(MonoObject* self, MonoObject* component)
{
    if (NetworkView* view = Self(self))
        view->SetObserved(ScriptingObjectToObject<Kesto::Component>(component));
}

int NetworkView_get_stateSynchronization(MonoObject* self)
{
    NetworkView* view = Self(self);
    return view != nullptr ? view->GetStateSynchronization() : 0;
}

void NetworkView_set_stateSynchronization(MonoObject* self, int mode)
{
    if (NetworkView* view = Self(self))
        view->SetStateSynchronization(mode);
}

void NetworkView_Internal_GetViewID(MonoObject* self, NetworkViewID* out)
{
    if (NetworkView* view = Self(self))
        *out = view->GetViewID();
}

void NetworkView_INTERNAL_CALL_Internal_SetViewID(MonoObject* self, const NetworkViewID* id)
{
    if (NetworkView* view = Self(self))
        view->SetViewID(*id);
}

int NetworkView_get_group(MonoObject* self)
{
    NetworkView* view = Self(self);
    return view != nullptr ? view->GetGroup() : 0;
}

void NetworkView_set_group(MonoObject* self, int group)
{
    if (NetworkView* view = Self(self))
        view->SetGroup(group);
}

MonoBoolean NetworkView_SetScope(MonoObject* self, int player, ScriptingBool relevant)
{
    NetworkView* view = Self(self);
    return view != nullptr && view->SetScope(player, ScriptingBoolToBool(relevant)) ? 1 : 0;
}

MonoObject* NetworkView_INTERNAL_CALL_Find(const NetworkViewID* id)
{
    NetworkManager* network = GetNetworkManagerPtr();
    NetworkView* view = network != nullptr ? network->ViewIDToNetworkView(*id) : nullptr;
    return view != nullptr ? ScriptingObjectOfObject(view) : nullptr;
}

// ---- Ping: the managed object owns one reference to its record until DestroyPing; the
// record's address is its first field, "nativePing".

NativeRecordFieldCache s_PingField;

PingTime* GetPing(MonoObject* self)
{
    return GetNativeRecord<PingTime>(self, s_PingField);
}

void SetPing(MonoObject* self, PingTime* ping)
{
    if (void** slot = GetNativeRecordSlot(self, s_PingField))
        StoreNativeRecord(slot, ping);
}

void ReleasePingRecord(void* ping)
{
    static_cast<PingTime*>(ping)->Release();
}

void Ping_ctor(MonoObject* self, MonoString* address)
{
    if (GetNativeRecordSlot(self, s_PingField) == nullptr)
        return;
    PingTime* ping = new PingTime(NetworkTextFromScripting(address).c_str());
    SetPing(self, ping);
    if (NetworkManager* network = GetNetworkManagerPtr())
        network->QueuePing(ping);
}

// Called by the finalizer too: the reference is let go of on the main thread.
void Ping_DestroyPing(MonoObject* self)
{
    ReleaseNativeRecordOnMainThread(GetNativeRecordSlot(self, s_PingField), &ReleasePingRecord);
}

MonoBoolean Ping_get_isDone(MonoObject* self)
{
    PingTime* ping = GetPing(self);
    return ping != nullptr && ping->GetIsDone() ? 1 : 0;
}

// A destroyed ping reads as one never answered.
int Ping_get_time(MonoObject* self)
{
    PingTime* ping = GetPing(self);
    return ping != nullptr ? ping->GetTime() : -1;
}

MonoString* Ping_get_ip(MonoObject* self)
{
    PingTime* ping = GetPing(self);
    const std::string ip = ping != nullptr ? ping->GetIP() : std::string();
    return NetworkTextToScripting(ip);
}

bool RegisterNetworkViewBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.NetworkView::Internal_RPC", (const void*)&NetworkView_Internal_RPC },
        { "KestoEngine.NetworkView::Internal_RPC_Target", (const void*)&NetworkView_Internal_RPC_Target },
        { "KestoEngine.NetworkView::get_observed", (const void*)&NetworkView_get_observed },
        { "KestoEngine.NetworkView::set_observed", (const void*)&NetworkView_set_observed },
        { "KestoEngine.NetworkView::get_stateSynchronization", (const void*)&NetworkView_get_stateSynchronization },
        { "KestoEngine.NetworkView::set_stateSynchronization", (const void*)&NetworkView_set_stateSynchronization },
        { "KestoEngine.NetworkView::Internal_GetViewID", (const void*)&NetworkView_Internal_GetViewID },
        { "KestoEngine.NetworkView::INTERNAL_CALL_Internal_SetViewID", (const void*)&NetworkView_INTERNAL_CALL_Internal_SetViewID },
        { "KestoEngine.NetworkView::get_group", (const void*)&NetworkView_get_group },
        { "KestoEngine.NetworkView::set_group", (const void*)&NetworkView_set_group },
        { "KestoEngine.NetworkView::SetScope", (const void*)&NetworkView_SetScope },
        { "KestoEngine.NetworkView::INTERNAL_CALL_Find", (const void*)&NetworkView_INTERNAL_CALL_Find },
        { "KestoEngine.Ping::.ctor", (const void*)&Ping_ctor },
        { "KestoEngine.Ping::DestroyPing", (const void*)&Ping_DestroyPing },
        { "KestoEngine.Ping::get_isDone", (const void*)&Ping_get_isDone },
        { "KestoEngine.Ping::get_time", (const void*)&Ping_get_time },
        { "KestoEngine.Ping::get_ip", (const void*)&Ping_get_ip },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddNetworkViewBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterNetworkViewBindings);
    }
}
