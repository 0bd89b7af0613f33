#pragma once

// Small services around game objects: creating them with components, adding components by
// name, tag searches, the main camera, messages to every active game object and text forms.
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
class MessageIdentifier;
struct MessageData;
namespace Kesto
{
class GameObject;
class Component;
}

// The component class names follow the name and end with a null (a null first name: none).
Kesto::GameObject& CreateGameObjectWithComponents(const char* name, const char* componentName, ...);
Kesto::GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags, const char* componentName, ...);
Kesto::GameObject& CreateGameObjectForScripting(const char* name);

void ResetAwakeAndActivateGameObject(Kesto::GameObject& gameObject, const char* name);
void ResetAndAwakeGameObject(Kesto::GameObject& gameObject, const char* name);
void ResetAndAwake(Object& object);

// Adds each named component in order; failures are logged as errors and the rest still tried.
void AddComponentsByName(Kesto::GameObject& gameObject, const char* componentName, ...);
// A leading "KestoEngine." is ignored. Null on failure with the reason in error when given.
Kesto::Component* AddComponentByName(Kesto::GameObject& gameObject, const char* className, EngineString* error);
// As above, logging a failure as a plain message with the game object's instance id.
Kesto::Component* AddComponentByNameLogged(Kesto::GameObject& gameObject, const char* className);

Kesto::GameObject* FindGameObjectWithTag(uint32_t tag);
void FindGameObjectsWithTag(uint32_t tag, dynamic_array<Kesto::GameObject*>& result);
// The enabled camera of the first game object tagged "MainCamera" that has one.
Kesto::Component* FindMainCamera();

// Sends to every game object active when the call starts, in ascending instance id order,
// skipping those destroyed or deactivated by an earlier receiver.
void SendMessageToEveryActiveGameObject(const MessageIdentifier& message, MessageData& data);

EngineString ObjectToString(Object* object);

void OpenConsoleFile();
