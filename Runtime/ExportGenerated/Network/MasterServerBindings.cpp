/*
 * Exposes the master server client to scripts as static calls. Each one looks up the client
 * interface again and, when there is none, does nothing or answers with a neutral default. Texts
 * are converted on the way in and out. Polling is the one larger job: it copies the client's host
 * list into an array of managed records, whose fields are found by name and filled one by one.
 */
#include "Runtime/ExportGenerated/Network/MasterServerBindings.h"

#include <string>
#include "Runtime/ExportGenerated/Network/NetworkAddressText.h"
#include "Runtime/ExportGenerated/Network/NetworkBindingStrings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"

namespace
{
MonoString* MasterServer_get_ipAddress()
{
    // Without a client the script still gets a readable address text instead of null.
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    return NetworkTextToScripting(master != nullptr ? master->GetAddress() : std::string("0.0.0.0"));
}

// The text is read as the other endpoint texts are, within bounds; one that names no address is
// refused as the client refuses a host it cannot resolve.
void MasterServer_set_ipAddress(MonoString* address)
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    if (master == nullptr)
        return;
    // Parsing starts from the present address, so a part the parser leaves alone keeps its current
    // value.
    NetworkKit::SystemAddress parsed = master->GetMasterServerAddress();
    if (!ParseNetworkAddressText(NetworkTextFromScripting(address).c_str(), parsed))
    {
        // The port is not changed on this way out.
        master->SetAddress(std::string());
        return;
    }
    // Address and port are stored separately, so setting the address can change the port as well.
    master->SetAddress(parsed.ToString(false));
    master->SetPort(parsed.port);
}

int MasterServer_get_port()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    // Without a client the port reads as 0.
    return master != nullptr ? master->GetPort() : 0;
}

void MasterServer_set_port(int port)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetPort(port);
}

void MasterServer_RequestHostList(MonoString* gameType)
{
    // The text is converted only when there is a client to receive it.
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->RequestHostList(NetworkTextFromScripting(gameType));
}

void MasterServer_RegisterHost(MonoString* gameType, MonoString* gameName, MonoString* comment)
{
    // All three texts are converted before the one call, so the client gets the registration as a
    // whole.
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->RegisterHost(NetworkTextFromScripting(gameType), NetworkTextFromScripting(gameName), NetworkTextFromScripting(comment));
}

void MasterServer_UnregisterHost()
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->UnregisterHost();
}

void MasterServer_ClearHostList()
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->ClearHostList();
}

int MasterServer_get_updateRate()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    return master != nullptr ? master->GetUpdateRate() : 0;
}

void MasterServer_set_updateRate(int rate)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetUpdateRate(rate);
}

MonoBoolean MasterServer_get_dedicatedServer()
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    // False also stands for a missing client.
    return master != nullptr && master->GetDedicatedServer();
}

void MasterServer_set_dedicatedServer(MonoBoolean dedicated)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->SetDedicatedServer(dedicated != 0);
}

// Fields of the managed host record, by name.
struct HostDataFields
{
    // Looked up once per poll and shared by all its records. A pointer is null when the managed
    // class has no field of that name.
    MonoClassField* nat;
    MonoClassField* gameType;
    MonoClassField* gameName;
    MonoClassField* connectedPlayers;
    MonoClassField* playerLimit;
    MonoClassField* ip;
    MonoClassField* port;
    MonoClassField* passwordProtected;
    MonoClassField* comment;
    MonoClassField* guid;

    explicit HostDataFields(MonoClass* klass)
        : nat(Find(klass, "m_Nat")), gameType(Find(klass, "m_GameType")), gameName(Find(klass, "m_GameName")),
          connectedPlayers(Find(klass, "m_ConnectedPlayers")), playerLimit(Find(klass, "m_PlayerLimit")), ip(Find(klass, "m_IP")),
          port(Find(klass, "m_Port")), passwordProtected(Find(klass, "m_PasswordProtected")), comment(Find(klass, "m_Comment")),
          guid(Find(klass, "m_GUID"))
    {
    }
    static MonoClassField* Find(MonoClass* klass, const char* name) { return mono_class_get_field_from_name(klass, name); }
    // Has to hold before any record is filled, because the setters below pass the field on without
    // testing it. A field added to this struct must be added here too.
    bool Complete() const
    {
        return nat && gameType && gameName && connectedPlayers && playerLimit && ip && port && passwordProtected && comment && guid;
    }
};

void SetInt(MonoObject* object, MonoClassField* field, int32_t value)
{
    // The runtime takes a plain value by its address; the parameter is a local copy that lives
    // through the call.
    mono_field_set_value(object, field, &value);
}

// Reference fields go through the runtime's setter, which applies the write barrier.
void SetReference(MonoObject* object, MonoClassField* field, void* value)
{
    // Here the value is the object pointer itself, unlike in SetInt. Passing its address would
    // store a pointer to the native stack as if it were an object.
    mono_field_set_value(object, field, value);
}

MonoObject* NewHostData(MonoDomain* domain, MonoClass* klass, const HostDataFields& fields, const HostData& host)
{
    // This allocates without running a managed constructor, so a field not set below stays zero or
    // null.
    MonoObject* record = mono_object_new(domain, klass);
    if (record == nullptr)
        return nullptr;
    // Any non-zero NAT value is stored as 1.
    SetInt(record, fields.nat, host.useNat != 0 ? 1 : 0);
    SetReference(record, fields.gameType, NetworkTextToScripting(host.gameType));
    SetReference(record, fields.gameName, NetworkTextToScripting(host.gameName));
    SetInt(record, fields.connectedPlayers, host.connectedPlayers);
    SetInt(record, fields.playerLimit, host.playerLimit);
    // One string per address of the host, in the client's order. If the array cannot be made, the
    // loop does not run and the field is set to null.
    MonoArray* addresses = mono_array_new(domain, mono_get_string_class(), host.IP.size());
    for (size_t i = 0; addresses != nullptr && i < host.IP.size(); ++i)
        mono_array_setref(addresses, i, NetworkTextToScripting(host.IP[i]));
    SetReference(record, fields.ip, addresses);
    SetInt(record, fields.port, host.port);
    SetInt(record, fields.passwordProtected, host.passwordProtected ? 1 : 0);
    SetReference(record, fields.comment, NetworkTextToScripting(host.comment));
    SetReference(record, fields.guid, NetworkTextToScripting(host.guid));
    return record;
}

MonoArray* MasterServer_PollHostList()
{
    // Without the managed class there is no type for the array, so the result is null and the
    // client is not asked.
    MonoClass* klass = GetCommonScriptingClasses().hostData;
    if (klass == nullptr)
        return nullptr;
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    // The poll works on its own list, which is empty without a client. The script then gets an
    // array of length 0.
    const std::vector<HostData> hosts = master != nullptr ? master->PollHostList() : std::vector<HostData>();
    MonoDomain* domain = mono_domain_get();
    const HostDataFields fields(klass);
    // With a field missing, the array is made empty rather than with places that would stay null.
    // With 3 hosts and all fields found, it has length 3.
    MonoArray* array = mono_array_new(domain, klass, fields.Complete() ? hosts.size() : 0);
    if (array == nullptr || !fields.Complete())
        return array;
    // A record that cannot be allocated leaves null in its place, and the others keep their
    // positions.
    for (size_t i = 0; i < hosts.size(); ++i)
        mono_array_setref(array, i, NewHostData(domain, klass, fields, hosts[i]));
    return array;
}

bool RegisterMasterServerBindings()
{
    // The untyped casts hide parameter mismatches from the compiler, so a changed function needs
    // its managed declaration changed too.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.MasterServer::get_ipAddress", (const void*)&MasterServer_get_ipAddress },
        { "KestoEngine.MasterServer::set_ipAddress", (const void*)&MasterServer_set_ipAddress },
        { "KestoEngine.MasterServer::get_port", (const void*)&MasterServer_get_port },
        { "KestoEngine.MasterServer::set_port", (const void*)&MasterServer_set_port },
        { "KestoEngine.MasterServer::RequestHostList", (const void*)&MasterServer_RequestHostList },
        { "KestoEngine.MasterServer::PollHostList", (const void*)&MasterServer_PollHostList },
        { "KestoEngine.MasterServer::RegisterHost", (const void*)&MasterServer_RegisterHost },
        { "KestoEngine.MasterServer::UnregisterHost", (const void*)&MasterServer_UnregisterHost },
        { "KestoEngine.MasterServer::ClearHostList", (const void*)&MasterServer_ClearHostList },
        { "KestoEngine.MasterServer::get_updateRate", (const void*)&MasterServer_get_updateRate },
        { "KestoEngine.MasterServer::set_updateRate", (const void*)&MasterServer_set_updateRate },
        { "KestoEngine.MasterServer::get_dedicatedServer", (const void*)&MasterServer_get_dedicatedServer },
        { "KestoEngine.MasterServer::set_dedicatedServer", (const void*)&MasterServer_set_dedicatedServer },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddMasterServerBindingsRegistration()
{
    static bool s_Added = false;
    // The flag makes repeated calls harmless: only the first one adds the registration.
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterMasterServerBindings);
    }
}
