#include "Runtime/Scripting/NativePluginMessages.h"

#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
const int kMaximumNesting = 10;
int s_Nesting = 0;

char* CopyText(const char* text, int length)
{
    char* copy = static_cast<char*>(KESTO_MALLOC(kMemDefault, size_t(length) + 1));
    if (length > 0)
        std::memcpy(copy, text, size_t(length));
    copy[length] = 0;
    return copy;
}

struct NestingScope
{
    NestingScope() { ++s_Nesting; }
    ~NestingScope() { --s_Nesting; }
};
} // namespace

NativeMessageQueue& GetNativeMessageQueue()
{
    static NativeMessageQueue* queue = new NativeMessageQueue{ new Mutex(), dynamic_array<NativeMessage>(kMemDefault) };
    return *queue;
}

NativeMessageValue CopyNativeMessageValue(const NativeMessageValue& value)
{
    NativeMessageValue copy = value;
    copy.text = nullptr;
    copy.elements = nullptr;
    if (value.text != nullptr && value.textLength > 0)
        copy.text = CopyText(value.text, value.textLength);
    else
        copy.textLength = 0;
    if (value.elements != nullptr && value.elementCount > 0)
    {
        copy.elements = static_cast<NativeMessageValue*>(KESTO_MALLOC(kMemDefault, sizeof(NativeMessageValue) * size_t(value.elementCount)));
        for (int i = 0; i < value.elementCount; i++)
            new (&copy.elements[i]) NativeMessageValue(CopyNativeMessageValue(value.elements[i]));
    }
    else
        copy.elementCount = 0;
    return copy;
}

void FreeNativeMessageValue(NativeMessageValue& value)
{
    if (value.text != nullptr)
        KESTO_FREE(kMemDefault, value.text);
    for (int i = 0; i < value.elementCount && value.elements != nullptr; i++)
        FreeNativeMessageValue(value.elements[i]);
    if (value.elements != nullptr)
        KESTO_FREE(kMemDefault, value.elements);
    value = NativeMessageValue();
}

void QueueNativeMessage(const char* objectName, const char* methodName, const NativeMessageValue& argument)
{
    objectName = objectName != nullptr ? objectName : "";
    methodName = methodName != nullptr ? methodName : "";
    NativeMessage message;
    message.objectNameLength = int(std::strlen(objectName));
    message.objectName = CopyText(objectName, message.objectNameLength);
    message.methodNameLength = int(std::strlen(methodName));
    message.methodName = CopyText(methodName, message.methodNameLength);
    message.argument = CopyNativeMessageValue(argument);
    NativeMessageQueue& queue = GetNativeMessageQueue();
    Mutex::AutoLock lock(*queue.mutex);
    queue.messages.push_back(message);
}

void ClearNativeMessages(dynamic_array<NativeMessage>& messages, size_t first)
{
    for (size_t i = first; i < messages.size(); i++)
    {
        KESTO_FREE(kMemDefault, messages[i].objectName);
        KESTO_FREE(kMemDefault, messages[i].methodName);
        FreeNativeMessageValue(messages[i].argument);
    }
    if (first < messages.size())
        messages.resize_uninitialized(first);
}

ScriptingObjectPtr ConvertMessageValue(const NativeMessageValue& value)
{
    NestingScope scope;
    if (s_Nesting > kMaximumNesting)
        return nullptr;
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    switch (value.kind)
    {
        case NativeMessageValue::kInt:
        {
            int32_t number = value.intValue;
            return common.int32 != nullptr ? mono_value_box(mono_domain_get(), common.int32, &number) : nullptr;
        }
        case NativeMessageValue::kFloat:
        {
            float number = value.floatValue;
            return common.floatSingle != nullptr ? mono_value_box(mono_domain_get(), common.floatSingle, &number) : nullptr;
        }
        case NativeMessageValue::kString:
            return (MonoObject*)CreateScriptingStringWithLength(value.text != nullptr ? value.text : "", value.text != nullptr ? size_t(value.textLength) : 0);
        case NativeMessageValue::kArray:
        {
            const int count = value.elements != nullptr && value.elementCount > 0 ? value.elementCount : 0;
            MonoArray* array = mono_array_new(mono_domain_get(), mono_get_object_class(), uintptr_t(count));
            for (int i = 0; i < count; i++)
                mono_array_setref(array, i, ConvertMessageValue(value.elements[i]));
            return (MonoObject*)array;
        }
        default:
            return nullptr;
    }
}

void SendMessage(NativeMessageQueue& queue)
{
    Mutex::AutoLock lock(*queue.mutex);
    // The list and its length are read again at every step.
    for (size_t i = 0; i < queue.messages.size(); i++)
    {
        const NativeMessage& message = queue.messages[i];
        Transform* transform = FindTransformWithAbsolutePath(message.objectName);
        Kesto::GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
        if (gameObject == nullptr)
        {
            PrintConsole("SendMessage: object %s not found!\n", message.objectName);
            continue;
        }
        ScriptingObjectPtr argument = ConvertMessageValue(message.argument);
        // A receiver may queue more messages, moving the list.
        if (!SendScriptMessage(*gameObject, message.methodName, argument))
            PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", queue.messages[i].objectName, queue.messages[i].methodName);
    }
    ClearNativeMessages(queue.messages, 0);
}

void DeliverQueuedNativeMessages()
{
    SendMessage(GetNativeMessageQueue());
}
