#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// A message callback: (receiver, message index, data).
typedef void (*MessageCallback)(Object* receiver, int messageIndex, MessageData& data);
// Asked before a generic callback is relied on: (receiver, message index) -> handles it.
typedef bool (*CanHandleMessageCallback)(Object* receiver, int messageIndex);

// The callbacks of one class, indexed by message index.
class MessageForwarder
{
public:
    MessageForwarder();

    void HandleMessage(Object* receiver, int messageIndex, MessageData& data) const
    {
        MessageCallback callback = size_t(messageIndex) < m_Callbacks.size() ? m_Callbacks[messageIndex] : nullptr;
        if (callback == nullptr)
            callback = m_Generic;
        if (callback != nullptr)
            callback(receiver, messageIndex, data);
    }
    // A specific callback answers true; otherwise the generic one for script-visible messages,
    // when the can-handle query agrees.
    bool WillHandleMessage(Object* receiver, const MessageIdentifier& message) const;
    bool HasSpecificCallback(int messageIndex) const;
    MessageCallback GetSpecificCallback(int messageIndex) const;
    int GetParameterType(int messageIndex) const;

    void RegisterMessageCallback(int messageIndex, MessageCallback callback, int parameterType);
    void RegisterAllMessagesHandler(MessageCallback generic, CanHandleMessageCallback canHandle);
    // Fills every slot without a callback from base; takes its generic callback when there is none.
    void AddBaseMessages(const MessageForwarder& base);

    MessageCallback GetGenericCallback() const { return m_Generic; }
    CanHandleMessageCallback GetCanHandleCallback() const { return m_CanHandle; }
    size_t GetCallbackCount() const { return m_Callbacks.size(); }

private:
    dynamic_array<MessageCallback> m_Callbacks;
    dynamic_array<int> m_ParameterTypes;
    MessageCallback m_Generic;
    CanHandleMessageCallback m_CanHandle;
};

typedef dynamic_array<MessageForwarder> MessageForwarders;

// Which classes handle which message (one bit per message and ClassID) and the per-class
// callbacks. Sending costs one bit test per component and one call per receiver.
class MessageHandler
{
public:
    MessageHandler();

    // Gives every message in the global list its dense index, in byte order of the names.
    void InitializeMessageTable();
    // Takes the forwarders (one per ClassID) and computes the handled bits.
    void Initialize(const MessageForwarders& forwarders);

    bool HasMessageCallback(int classID, int messageIndex) const
    {
        if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
            return false;
        size_t bit = size_t(classID) + size_t(m_ClassCount) * size_t(messageIndex);
        return (m_HandledBits[bit >> 5] >> (bit & 31)) & 1u;
    }
    // The handled bits of one message for senders that test many classes: bit (row + classID).
    // A class outside the table reads the zero word kept after the rows, so the test needs no
    // branch of its own.
    struct MessageRow
    {
        const uint32_t* bits;
        size_t row;
        size_t outside;
        int classCount;
        bool Has(int classID) const
        {
            size_t bit = uint32_t(classID) < uint32_t(classCount) ? row + size_t(classID) : outside;
            return (bits[bit >> 5] >> (bit & 31)) & 1u;
        }
    };
    MessageRow GetMessageRow(int messageIndex) const
    {
        static const uint32_t kNoBits = 0;
        if (m_HandledBits.empty())
            return MessageRow{ &kNoBits, 0, 0, 0 };
        const size_t outside = (m_HandledBits.size() - 1) * 32;
        MessageRow r = { m_HandledBits.data(), outside, outside, 0 };
        if (messageIndex >= 0 && messageIndex < m_MessageCount)
        {
            r.row = size_t(m_ClassCount) * size_t(messageIndex);
            r.classCount = m_ClassCount;
        }
        return r;
    }
    bool HasMessageCallback(int classID, const MessageIdentifier& message) const
    {
        return HasMessageCallback(classID, message.messageID);
    }
    // Switches the delivery of one message to one class off or back on (the class must have
    // a callback for it to be switched on).
    void SetMessageCallbackEnabled(int classID, int messageIndex, bool enabled)
    {
        if (classID < 0 || classID >= m_ClassCount || messageIndex < 0 || messageIndex >= m_MessageCount)
            return;
        if (enabled && m_Forwarders[classID].GetSpecificCallback(messageIndex) == nullptr)
            return;
        size_t bit = size_t(classID) + size_t(m_ClassCount) * size_t(messageIndex);
        if (enabled)
            m_HandledBits[bit >> 5] |= 1u << (bit & 31);
        else
            m_HandledBits[bit >> 5] &= ~(1u << (bit & 31));
    }

    // Delivers to receiver when its class handles the message.
    void HandleMessage(Object* receiver, const MessageIdentifier& message, MessageData& data) const;
    // Delivers through the forwarder of classID; the caller has tested the bit.
    void HandleMessage(Object* receiver, int classID, int messageIndex, MessageData& data) const
    {
        m_Forwarders[classID].HandleMessage(receiver, messageIndex, data);
    }
    bool WillHandleMessage(Object* receiver, int classID, const MessageIdentifier& message) const;

    int MessageNameToIndex(const EngineString& name) const;
    const char* MessageIDToName(int messageIndex) const;
    int MessageIDToParameter(int messageIndex) const;
    // A copy of the record as the table holds it (index field = position).
    struct MessageRecord
    {
        const char* name;
        const char* scriptParameterName;
        int messageID;
        int parameterType;
        int options;
    };
    MessageRecord MessageIDToMessageIdentifier(int messageIndex) const;
    int GetMessageCount() const { return m_MessageCount; }
    int GetClassCount() const { return m_ClassCount; }

private:
    typedef std::map<EngineString, int, std::less<EngineString>,
        stl_allocator<std::pair<const EngineString, int> > > NameIndex;

    dynamic_array<uint32_t> m_HandledBits;
    MessageForwarders m_Forwarders;
    int m_ClassCount;
    dynamic_array<MessageRecord> m_Messages;
    NameIndex m_NameIndex;
    int m_MessageCount;
};

// The global handler; null before InitializeMessageHandler. Read inline: every message send
// starts with it.
extern MessageHandler* gMessageHandler;
MessageHandler& GetMessageHandler();
inline MessageHandler* GetMessageHandlerPtr() { return gMessageHandler; }

// Engine initialization: allocates the handler, creates the registration array and indexes the messages.
void InitializeMessageHandler();
// Registers a native callback of a class; parameterType is what the callback expects (0 = any).
void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback, int parameterType);
// Sets the generic callback and its can-handle query (the script component class).
void RegisterAllMessagesHandler(int classID, MessageCallback generic, CanHandleMessageCallback canHandle);
// Applies inheritance and builds the handled bits; only after it is anything delivered.
void BuildMessageHandlerTables();
// Frees the handler and the registration array.
void CleanupMessageHandler();

// Adapts a member function `void T::Method(MessageData&)` (or without argument) to a MessageCallback.
template<class T, void (T::*Method)(MessageData&)>
void MemberMessageCallback(Object* receiver, int, MessageData& data)
{
    (static_cast<T*>(receiver)->*Method)(data);
}
template<class T, void (T::*Method)()>
void MemberMessageCallbackNoData(Object* receiver, int, MessageData&)
{
    (static_cast<T*>(receiver)->*Method)();
}
