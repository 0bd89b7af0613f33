#pragma once

#include <functional>
#include <string>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Runtime/Scripting/ScriptingTypes.h"

namespace Kesto { class Component; class GameObject; }
class NetworkView;
class StatePacker;
struct NetworkMessageInfo;

// The script side of networking: packing call arguments against a script method's parameters,
// invoking arriving calls on the scripts of a game object, and scripts as observed components.

// Takes a script's exception on a peer's call or state; logWhole writes it with its stack.
typedef std::function<void(const std::function<void()>& logWhole)> ScriptExceptionSink;

// Whether the component is a script (a behaviour of the scripting runtime).
bool IsNetworkScript(Kesto::Component* component);
// Writes or reads a script's state through its OnSerializeNetworkView, called with a managed
// stream over the packer and the message info; nothing when the script lacks the method or is
// inactive. An exception is logged with the script as context, or handed to the sink.
void SerializeNetworkScript(Kesto::Component* script, StatePacker& packer, const NetworkMessageInfo& info,
    const ScriptExceptionSink* exceptions = nullptr);

// Writes the arguments for the first script of the view's game object that has the method;
// answers false (after the error) when none has it or they do not match its parameters.
bool PackRemoteCallArguments(NetworkView& view, const std::string& name, const std::vector<ScriptingObjectPtr>& arguments,
    NetworkKit::BitStream& out);

// Takes the error of an arriving call that its scripts refuse, with the object it names.
typedef std::function<void(const char* text, int contextInstanceID)> RemoteCallErrorSink;

// Runs the call on every script of the game object that has it (only methods marked as remote
// calls). The stream's read offset must stand at the first argument. The errors of a refused
// call go to the sink when there is one, else to the log; so do the scripts' exceptions.
bool InvokeRemoteCall(Kesto::GameObject& go, const std::string& name, NetworkKit::BitStream& arguments,
    const NetworkMessageInfo& info, NetworkView* context, const RemoteCallErrorSink* sink = nullptr,
    const ScriptExceptionSink* exceptions = nullptr);

// The end (a bit offset) of the arguments the game object's scripts declare for the remote call:
// the furthest end among the scripts whose method of that name (marked as a remote call) reads
// its parameters from the stream. The stream's read offset must stand at the first argument and
// is left there. False when no script reads them.
bool MeasureRemoteCallArguments(Kesto::GameObject& go, const std::string& name, NetworkKit::BitStream& arguments, size_t& end);

// Calls a plain message with a NetworkMessageInfo (OnNetworkInstantiate) on every script of the
// hierarchy, depth first.
void SendNetworkInstantiate(Kesto::GameObject& root, const NetworkMessageInfo& info);

// Registers the method names of remote calls with the game peer, as script classes are read.
void InstallRemoteCallRegistration();
// Names registered so far (the game peer registers them when it is made).
const std::vector<std::string>& GetRegisteredRemoteCallNames();
