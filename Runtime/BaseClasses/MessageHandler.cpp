/*
 * Routes engine messages to callbacks registered per class. InitializeMessageHandler collects the
 * message definitions and numbers them by sorted name, callbacks are then registered under those
 * numbers, and BuildMessageHandlerTables passes callbacks down the class tree and computes one bit
 * per class and message. The order matters, because a message without a number is ignored at
 * registration. Dispatch tests the bit first and goes on to the callback only when it is set.
 */
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cstdio>

MessageHandler* gMessageHandler = nullptr;

namespace
{
// Collects callbacks between registration and build; the handler works on its own copy.
MessageForwarders* gRegistration = nullptr;
// Cached so that the class tree is not walked for each registration. CleanupMessageHandler resets
// it, so classes registered in the meantime are counted afterwards.
int gLargestComponentClassID = -2; // -2: not computed yet

const int kComponentClassID = 2;

MessageForwarders& Registration()
{
    if (gRegistration == nullptr)
        gRegistration = KESTO_NEW(MessageForwarders, kMemNewDelete)(kMemNewDelete);
    return *gRegistration;
}

// Largest ClassID deriving from classID (itself included), -1 when none is registered.
int LargestDerivedClassID(int classID)
{
    dynamic_array<int> derived(kMemTempAlloc);
    Object::FindAllDerivedClasses(classID, &derived, false);
    int largest = -1;
    for (size_t i = 0; i < derived.size(); ++i)
        largest = derived[i] > largest ? derived[i] : largest;
    return largest;
}

// Grows but never shrinks, so callbacks already registered keep their slots.
void GrowRegistration(size_t count)
{
    MessageForwarders& forwarders = Registration();
    if (forwarders.size() < count)
        forwarders.resize_initialized(count);
}
}

// ---- MessageForwarder

MessageForwarder::MessageForwarder()
    : m_Callbacks(kMemNewDelete), m_ParameterTypes(kMemNewDelete), m_Generic(nullptr), m_CanHandle(nullptr)
{
}

// The array reaches only as far as the highest index registered, so an index past the end simply
// means no callback.
MessageCallback MessageForwarder::GetSpecificCallback(int messageIndex) const
{
    if (messageIndex < 0 || size_t(messageIndex) >= m_Callbacks.size())
        return nullptr;
    return m_Callbacks[messageIndex];
}

bool MessageForwarder::HasSpecificCallback(int messageIndex) const
{
    return GetSpecificCallback(messageIndex) != nullptr;
}

// The 0 for an index out of range is also the value that makes Initialize skip its parameter
// check.
int MessageForwarder::GetParameterType(int messageIndex) const
{
    if (messageIndex < 0 || size_t(messageIndex) >= m_ParameterTypes.size())
        return 0;
    return m_ParameterTypes[messageIndex];
}

// A specific callback settles the answer. Otherwise the message must be meant for scripts, and
// both a generic callback and a filter that accepts the message must exist; without a filter the
// answer is no.
bool MessageForwarder::WillHandleMessage(Object* receiver, const MessageIdentifier& message) const
{
    if (HasSpecificCallback(message.messageID))
        return true;
    if (m_Generic == nullptr || (message.options & MessageIdentifier::kSendToScripts) == 0)
        return false;
    return m_CanHandle != nullptr && m_CanHandle(receiver, message.messageID);
}

// Both arrays grow together, so one index is valid for both. Index 5 on an empty forwarder makes
// six slots, with 0 to 4 left null. Registering an index again replaces the earlier callback.
void MessageForwarder::RegisterMessageCallback(int messageIndex, MessageCallback callback, int parameterType)
{
    if (messageIndex < 0)
        return;
    if (m_Callbacks.size() <= size_t(messageIndex))
    {
        m_Callbacks.resize_initialized(messageIndex + 1, nullptr);
        m_ParameterTypes.resize_initialized(messageIndex + 1, 0);
    }
    m_Callbacks[messageIndex] = callback;
    m_ParameterTypes[messageIndex] = parameterType;
}

void MessageForwarder::RegisterAllMessagesHandler(MessageCallback generic, CanHandleMessageCallback canHandle)
{
    m_Generic = generic;
    m_CanHandle = canHandle;
}

// Fills only slots that are still empty, so a class's own callbacks win. The caller merges the
// nearest base first, which lets it win over more distant ones.
void MessageForwarder::AddBaseMessages(const MessageForwarder& base)
{
    if (m_Callbacks.size() < base.m_Callbacks.size())
    {
        m_Callbacks.resize_initialized(base.m_Callbacks.size(), nullptr);
        m_ParameterTypes.resize_initialized(base.m_Callbacks.size(), 0);
    }
    for (size_t i = 0; i < base.m_Callbacks.size(); ++i)
    {
        if (m_Callbacks[i] == nullptr)
        {
            m_Callbacks[i] = base.m_Callbacks[i];
            m_ParameterTypes[i] = base.m_ParameterTypes[i];
        }
    }
    // Callback and filter are inherited as a pair, so a filter is not combined with another
    // class's generic callback.
    if (m_Generic == nullptr)
    {
        m_Generic = base.m_Generic;
        m_CanHandle = base.m_CanHandle;
    }
}

// ---- MessageHandler

MessageHandler::MessageHandler()
    : m_HandledBits(kMemNewDelete)
    , m_Forwarders(kMemNewDelete)
    , m_ClassCount(0)
    , m_Messages(kMemNewDelete)
    , m_NameIndex(std::less<EngineString>(), NameIndex::allocator_type(kMemNewDelete))
    , m_MessageCount(0)
{
    m_HandledBits.resize_initialized(1, 0u);
}

// Merges definitions that share a name, then numbers the names in sorted order. The numbers
// therefore do not depend on the order of the definitions, but adding a message can shift those
// after it, so they are not to be stored.
void MessageHandler::InitializeMessageTable()
{
    typedef std::map<EngineString, MessageRecord, std::less<EngineString>,
        stl_allocator<std::pair<const EngineString, MessageRecord> > > SortedMessages;
    SortedMessages sorted{std::less<EngineString>(), SortedMessages::allocator_type(kMemTempAlloc)};

    MessageIdentifierList& list = GetMessageIdentifierList();
    for (size_t i = 0; i < list.size(); ++i)
    {
        const MessageIdentifier& message = *list[i];
        if (message.options & MessageIdentifier::kUseNotificationManager)
            continue;
        EngineString name(message.messageName);
        SortedMessages::iterator found = sorted.find(name);
        if (found == sorted.end())
        {
            MessageRecord record = { message.messageName, message.scriptParameterName, -1, message.parameterType, message.options };
            sorted.insert(std::make_pair(name, record));
            continue;
        }
        // The first definition found is kept; a later one that differs is reported and otherwise
        // ignored.
        const MessageRecord& first = found->second;
        const EngineString conflict = EngineString("There are conflicting definitions of the message: ") + name +
            ". The parameter of one message has to be the same across all definitions of that message.";
        if (first.parameterType != message.parameterType)
            ErrorString(conflict.c_str());
        if (first.scriptParameterName != message.scriptParameterName)
            ErrorString(conflict.c_str());
        if (first.options != message.options)
            ErrorString((EngineString("There are conflicting options of the message: ") + name).c_str());
    }

    m_Messages.clear();
    m_NameIndex.clear();
    m_Messages.resize_initialized(sorted.size());

    int index = 0;
    for (SortedMessages::iterator i = sorted.begin(); i != sorted.end(); ++i, ++index)
    {
        m_NameIndex.insert(std::make_pair(i->first, index));
        m_Messages[index] = i->second;
        // The record was stored with -1, because its number is known only once all names are
        // sorted.
        m_Messages[index].messageID = index;
    }
    m_MessageCount = int(m_NameIndex.size());

    // Writes the numbers back into the definitions. Those with the same name get the same number,
    // so callers can use any of them.
    for (size_t i = 0; i < list.size(); ++i)
    {
        const MessageIdentifier& message = *list[i];
        if (message.options & MessageIdentifier::kUseNotificationManager)
        {
            message.messageID = -1;
            continue;
        }
        message.messageID = MessageNameToIndex(EngineString(message.messageName));
    }
}

void MessageHandler::Initialize(const MessageForwarders& forwarders)
{
    // Takes a copy, which lets BuildMessageHandlerTables empty its list afterwards.
    m_Forwarders = forwarders;
    m_ClassCount = int(m_Forwarders.size());
    m_MessageCount = int(m_NameIndex.size());
    // With 215 classes and 10 messages this is 2150 bits, which round up to 68 words; the spare
    // word makes 69.
    size_t bitCount = size_t(m_MessageCount) * size_t(m_ClassCount);
    m_HandledBits.clear();
    // One zero word after the rows (see MessageRow).
    m_HandledBits.resize_initialized((bitCount + 31) / 32 + 1, 0u);

    for (int c = 0; c < m_ClassCount; ++c)
    {
        const MessageForwarder& forwarder = m_Forwarders[c];
        for (int m = 0; m < m_MessageCount; ++m)
        {
            const MessageRecord& message = m_Messages[m];
            bool handles;
            if (forwarder.HasSpecificCallback(m))
            {
                handles = true;
                // A type of 0 skips the check. On a mismatch the bit stays clear, so HandleMessage
                // does not pass the callback data of another type.
                int expected = forwarder.GetParameterType(m);
                if (expected != 0 && expected != message.parameterType)
                {
                    char text[512];
                    snprintf(text, sizeof(text),
                        "The message: %s in the class with classID: %d uses a parameter type that is different from the message's parameter type: %d != %d.",
                        message.name, c, expected, message.parameterType);
                    ErrorString(text);
                    handles = false;
                }
            }
            else
                handles = forwarder.GetGenericCallback() != nullptr && (message.options & MessageIdentifier::kSendToScripts);
            if (handles)
            {
                // The bits of one message lie together, one per class. With 215 classes, message 2
                // and class 210 give bit 210 + 430 = 640, which is bit 0 of word 20.
                size_t bit = size_t(c) + size_t(m_ClassCount) * size_t(m);
                m_HandledBits[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }
}

// A null receiver or a class without the bit ends the call silently.
void MessageHandler::HandleMessage(Object* receiver, const MessageIdentifier& message, MessageData& data) const
{
    if (receiver == nullptr)
        return;
    int classID = receiver->GetClassID();
    if (HasMessageCallback(classID, message.messageID))
        HandleMessage(receiver, classID, message.messageID, data);
}

bool MessageHandler::WillHandleMessage(Object* receiver, int classID, const MessageIdentifier& message) const
{
    if (!HasMessageCallback(classID, message.messageID))
        return false;
    // The bit alone is too coarse for a generic callback, as it is set for every script message;
    // the forwarder asks the filter about this receiver.
    return m_Forwarders[classID].WillHandleMessage(receiver, message);
}

int MessageHandler::MessageNameToIndex(const EngineString& name) const
{
    NameIndex::const_iterator i = m_NameIndex.find(name);
    return i == m_NameIndex.end() ? -1 : i->second;
}

const char* MessageHandler::MessageIDToName(int messageIndex) const
{
    if (messageIndex < 0 || messageIndex >= int(m_Messages.size()))
        return "";
    return m_Messages[messageIndex].name;
}

int MessageHandler::MessageIDToParameter(int messageIndex) const
{
    if (messageIndex < 0 || messageIndex >= int(m_Messages.size()))
        return 0;
    return m_Messages[messageIndex].parameterType;
}

MessageHandler::MessageRecord MessageHandler::MessageIDToMessageIdentifier(int messageIndex) const
{
    if (messageIndex < 0 || messageIndex >= int(m_Messages.size()))
    {
        // The -1 in messageID lets a caller tell this placeholder from a real record.
        MessageRecord none = { "", nullptr, -1, 0, 0 };
        return none;
    }
    return m_Messages[messageIndex];
}

// ---- global handler

MessageHandler& GetMessageHandler()
{
    if (gMessageHandler == nullptr)
        InitializeMessageHandler();
    return *gMessageHandler;
}

// A repeated call keeps the handler and the pending callbacks but numbers the messages anew.
void InitializeMessageHandler()
{
    if (gMessageHandler == nullptr)
        gMessageHandler = KESTO_NEW(MessageHandler, kMemNewDelete)();
    Registration();
    gMessageHandler->InitializeMessageTable();
}

void RegisterMessageCallback(int classID, const MessageIdentifier& message, MessageCallback callback, int parameterType)
{
    // Messages that have no number yet, or belong to the notification manager, carry -1 and are
    // dropped here without a report.
    if (message.messageID < 0 || classID < 0)
        return;
    if (gLargestComponentClassID == -2)
        gLargestComponentClassID = LargestDerivedClassID(kComponentClassID);
    // Classes outside the component tree (assets that hear notifications) still get a slot.
    int size = gLargestComponentClassID + 1;
    // If the largest component class is 213, the first registration makes 214 slots; class 214
    // would raise that to 215.
    GrowRegistration(size_t(size > classID + 1 ? size : classID + 1));
    Registration()[classID].RegisterMessageCallback(message.messageID, callback, parameterType);
}

void RegisterAllMessagesHandler(int classID, MessageCallback generic, CanHandleMessageCallback canHandle)
{
    if (classID < 0)
        return;
    GrowRegistration(size_t(classID) + 1);
    Registration()[classID].RegisterAllMessagesHandler(generic, canHandle);
}

void BuildMessageHandlerTables()
{
    MessageForwarders& forwarders = Registration();
    int largest = LargestDerivedClassID(0);
    size_t count = size_t(largest < 0 ? 1 : largest + 1);
    if (forwarders.size() < count)
        forwarders.resize_initialized(count);

    for (int i = 0; i < int(forwarders.size()); ++i)
    {
        // Ids without a registered class are gaps in the array and have no bases to merge.
        if (Object::FindClassInfo(i) == nullptr)
            continue;
        // Goes from the nearest base upwards and stops before class 0. A class that derives from
        // 210 thus receives the callbacks of 210 before those of class 2.
        for (int base = Object::GetSuperClassID(i); base > 0; base = Object::GetSuperClassID(base))
        {
            if (size_t(base) < forwarders.size())
                forwarders[i].AddBaseMessages(forwarders[base]);
            if (Object::FindClassInfo(base) == nullptr)
                break;
        }
    }

    GetMessageHandler().Initialize(forwarders);
    // The handler has its copy by now. Callbacks registered later start a new list and do not
    // count until the tables are built again.
    forwarders.clear_dealloc();
}

void CleanupMessageHandler()
{
    KESTO_DELETE(gMessageHandler, kMemNewDelete);
    KESTO_DELETE(gRegistration, kMemNewDelete);
    gLargestComponentClassID = -2;
}
