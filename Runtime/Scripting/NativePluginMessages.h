#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mutex;

// Messages that native code leaves for scripts: each names a game object by its absolute path,
// a method and an argument, and is delivered on the main thread once per frame like a script's
// own SendMessage.

// An argument: kind 2 int, 3 float, 4 text, 5 array of values; any other kind is no argument.
struct NativeMessageValue
{
    enum { kInt = 2, kFloat = 3, kString = 4, kArray = 5 };
    int kind = 0;
    int intValue = 0;
    float floatValue = 0.0f;
    int textLength = 0;
    char* text = nullptr;
    int elementCount = 0;
    NativeMessageValue* elements = nullptr;
};

struct NativeMessage
{
    int objectNameLength = 0;
    char* objectName = nullptr;
    int methodNameLength = 0;
    char* methodName = nullptr;
    NativeMessageValue argument;
};

struct NativeMessageQueue
{
    Mutex* mutex;
    dynamic_array<NativeMessage> messages;
};

// Made on first use, kept for the process.
NativeMessageQueue& GetNativeMessageQueue();

// Appends a message (from any thread): the names and the value are copied. Null names count as
// empty names.
void QueueNativeMessage(const char* objectName, const char* methodName, const NativeMessageValue& argument);
// Deep copies and frees of values.
NativeMessageValue CopyNativeMessageValue(const NativeMessageValue& value);
void FreeNativeMessageValue(NativeMessageValue& value);

// Delivers every queued message in order and empties the queue (main thread, once per frame).
void SendMessage(NativeMessageQueue& queue);
// The managed argument of a value, or null; arrays nested deeper than 10 get null inside.
ScriptingObjectPtr ConvertMessageValue(const NativeMessageValue& value);
// Frees the records from first to the end and cuts the list there.
void ClearNativeMessages(dynamic_array<NativeMessage>& messages, size_t first);

// The player loop's step: SendMessage of the process's queue.
void DeliverQueuedNativeMessages();
