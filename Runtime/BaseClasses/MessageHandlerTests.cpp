/*
 * Exercises message delivery from end to end: names are given indexes, callbacks are registered
 * per class, building the tables turns them into handled bits, and a send calls the components
 * whose class has its bit set. The handler, the list of message identifiers and the journal are
 * global, so the tests share them. The first two tests only index the messages, while the
 * fixture's tests start from rebuilt tables and an emptied journal. Test components write an entry
 * to the journal when called, so comparing it with an expected list checks both who was called and
 * in which order.
 */
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/BaseClasses/GameObjectTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"

using namespace TestObjects;

TEST(MessageTable, IndexesFollowTheByteOrderOfTheNames)
{
    InitializeMessageHandler();
    const MessageHandler& handler = GetMessageHandler();
    EXPECT_EQ(handler.GetMessageCount(), 50);
    // The list holds one record more than there are indexes, because OnDestroyedComponent stays at
    // -1 and takes no slot.
    EXPECT_EQ(GetMessageIdentifierList().size(), 51u);

    // Byte order puts digits before letters, so OnCollision2DEnter (9) precedes OnCollisionEnter
    // (12), and a name precedes its own extensions: OnDidModifyMesh is 20,
    // OnDidModifyMeshBlendShapeCount 21. A new message shifts the index of every name that sorts
    // after it, so the numbers below have to be adjusted together.
    struct { const MessageIdentifier* message; const char* name; int index; } expected[] = {
        { &kOnTriggerEnter, "OnTriggerEnter", 44 }, { &kOnTriggerExit, "OnTriggerExit", 45 },
        { &kOnTriggerStay, "OnTriggerStay", 46 }, { &kOnCollisionEnter, "OnCollisionEnter", 12 },
        { &kOnCollisionExit, "OnCollisionExit", 13 }, { &kOnCollisionStay, "OnCollisionStay", 14 },
        { &kOnCollision2DEnter, "OnCollision2DEnter", 9 }, { &kOnCollision2DExit, "OnCollision2DExit", 10 },
        { &kOnCollision2DStay, "OnCollision2DStay", 11 }, { &kOnJointBreak, "OnJointBreak", 31 },
        { &kOnTransformChanged, "OnTransformChanged", 43 }, { &kOnParticleCollision, "OnParticleCollision", 35 },
        { &kOnDidModifyMeshValidity, "OnDidModifyMeshValidity", 24 }, { &kOnDidModifyMeshDelete, "OnDidModifyMeshDelete", 23 },
        { &kOnDidModifyMeshBounds, "OnDidModifyMeshBounds", 22 }, { &kOnDidModifyMesh, "OnDidModifyMesh", 20 },
        { &kOnDidModifyMeshBlendShapeCount, "OnDidModifyMeshBlendShapeCount", 21 }, { &kOnLayersChanged, "OnLayersChanged", 32 },
        { &kOnDestroyedComponent, "OnDestroyedComponent", -1 }, { &kOnDidAddComponent, "OnDidAddComponent", 17 },
        { &kOnBecameVisible, "OnBecameVisible", 8 }, { &kOnBecameInvisible, "OnBecameInvisible", 7 },
        { &kOnWillRenderObject, "OnWillRenderObject", 47 }, { &kOnPreCull, "OnPreCull", 39 },
        { &kOnPostRender, "OnPostRender", 38 }, { &kOnPreRender, "OnPreRender", 40 },
        { &kOnControllerColliderHit, "OnControllerColliderHit", 16 }, { &kOnAnimatorMove, "OnAnimatorMove", 2 },
        { &kOnAnimatorMoveBuiltin, "OnAnimatorMoveBuiltin", 3 }, { &kOnAnimatorIK, "OnAnimatorIK", 1 },
        { &kForceRecreateCollider, "ForceRecreateCollider", 0 }, { &kShiftLightmapIndex, "ShiftLightmapIndex", 49 },
        { &kOnServerInitialized, "OnServerInitialized", 41 }, { &kOnPlayerConnected, "OnPlayerConnected", 36 },
        { &kOnConnectedToServer, "OnConnectedToServer", 15 }, { &kOnPlayerDisconnected, "OnPlayerDisconnected", 37 },
        { &kOnDisconnectedFromServer, "OnDisconnectedFromServer", 28 }, { &kOnFailedToConnect, "OnFailedToConnect", 29 },
        { &kOnFailedToConnectToMasterServer, "OnFailedToConnectToMasterServer", 30 },
        { &kOnDisconnectedFromMasterServer, "OnDisconnectedFromMasterServer", 27 },
        { &kOnMasterServerEvent, "OnMasterServerEvent", 34 }, { &kOnLevelWasLoaded, "OnLevelWasLoaded", 33 },
        { &kOnApplicationPause, "OnApplicationPause", 5 }, { &kOnApplicationFocus, "OnApplicationFocus", 4 },
        { &kOnApplicationQuit, "OnApplicationQuit", 6 }, { &kOnTerrainChanged, "OnTerrainChanged", 42 },
        { &kSetLightmapIndex, "SetLightmapIndex", 48 }, { &kOnDidModifyAnimatorController, "OnDidModifyAnimatorController", 18 },
        { &kOnDidModifyMotion, "OnDidModifyMotion", 25 }, { &kOnDidVelocityChange, "OnDidVelocityChange", 26 },
        { &kOnDidModifyAvatar, "OnDidModifyAvatar", 19 },
    };
    // Ties the table to the size of the global list, so a message added to one but not the other
    // is noticed. The -1 row counts too.
    ASSERT_EQ(sizeof(expected) / sizeof(expected[0]), 51u);
    for (const auto& e : expected)
    {
        EXPECT_STREQ(e.message->messageName, e.name);
        EXPECT_EQ(e.message->messageID, e.index) << e.name;
        EXPECT_EQ(handler.MessageNameToIndex(e.name), e.index) << e.name;
        // An index of -1 has no record behind it, so the lookups by index are made for indexed
        // messages only.
        if (e.index >= 0)
        {
            EXPECT_STREQ(handler.MessageIDToName(e.index), e.name);
            EXPECT_EQ(handler.MessageIDToParameter(e.index), e.message->parameterType);
            EXPECT_EQ(handler.MessageIDToMessageIdentifier(e.index).messageID, e.index);
        }
    }
    // A few parameter types and script class names that the table carries.
    EXPECT_EQ(kOnTriggerEnter.parameterType, 56);
    EXPECT_EQ(kOnDidVelocityChange.options, 4);
    EXPECT_EQ(kOnDidVelocityChange.parameterType, 100005);
    EXPECT_STREQ(kOnMasterServerEvent.scriptParameterName, "MasterServerEvent");
    EXPECT_EQ(kOnWillRenderObject.options, 5);
}

TEST(MessageTable, ConflictingDefinitionsLogAndKeepTheFirst)
{
    // The capture has to exist before the handler is initialized, since the conflicts are logged
    // while the messages are being indexed.
    LogCapture log;
    {
        // Constructing an identifier is enough to put it in the global list. Both extra records
        // reuse a name that is already defined, one with another parameter type and one with other
        // options.
        MessageIdentifier otherType("OnLayersChanged", MessageIdentifier::kNoOptions, MessageIdentifier::kIntParameter);
        MessageIdentifier otherOptions("OnBecameVisible", MessageIdentifier::kNoOptions);
        InitializeMessageHandler();
        EXPECT_EQ(log.Count("There are conflicting definitions of the message: OnLayersChanged. The parameter of one "
                            "message has to be the same across all definitions of that message."), 1);
        EXPECT_EQ(log.Count("There are conflicting options of the message: OnBecameVisible"), 1);
        // Records with the same name share one index, so two extra records leave the count at 50.
        EXPECT_EQ(GetMessageHandler().GetMessageCount(), 50);
        EXPECT_EQ(GetMessageHandler().MessageIDToParameter(kOnLayersChanged.messageID), 0);
        // The rejected definition still receives the shared index, so sending through it reaches
        // the same callbacks.
        EXPECT_EQ(otherType.messageID, kOnLayersChanged.messageID);
    }
    // The extra records left the list with their scope.
    EXPECT_EQ(GetMessageIdentifierList().size(), 51u);
}

class MessageDispatch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tables changed by an earlier test, by extra registrations or switched bits, would
        // otherwise carry over into the next one.
        RebuildTestMessageTables();
        Journal().clear();
    }
};

TEST_F(MessageDispatch, HandledBitsFollowCallbacksInheritanceAndGenericHandlers)
{
    const MessageHandler& h = GetMessageHandler();
    EXPECT_TRUE(h.HasMessageCallback(kTestHandlerClassID, kOnLayersChanged));
    // The subclass takes its base's callbacks.
    EXPECT_TRUE(h.HasMessageCallback(kTestDerivedClassID, kOnLayersChanged));
    EXPECT_TRUE(h.HasMessageCallback(kTestDerivedClassID, kOnDidAddComponent));
    EXPECT_FALSE(h.HasMessageCallback(kTestPlainClassID, kOnLayersChanged));
    // The generic callback covers script-visible messages only.
    EXPECT_TRUE(h.HasMessageCallback(kTestScriptClassID, kOnApplicationQuit));
    EXPECT_TRUE(h.HasMessageCallback(kTestScriptClassID, kOnLevelWasLoaded));
    EXPECT_FALSE(h.HasMessageCallback(kTestScriptClassID, kOnLayersChanged));
    // This message has index -1, so the range check answers false before a bit is computed,
    // whatever the class has registered.
    EXPECT_FALSE(h.HasMessageCallback(kTestScriptClassID, kOnDestroyedComponent));
    // Out of range never answers true.
    EXPECT_FALSE(h.HasMessageCallback(5000, kOnLayersChanged));
    // Without the range check, -1 converted to size_t would wrap around and address a word far
    // from the intended one.
    EXPECT_FALSE(h.HasMessageCallback(kTestHandlerClassID, -1));
}

TEST_F(MessageDispatch, SpecificCallbackWinsOverTheGenericOne)
{
    Kesto::GameObject* go = NewGameObject();
    TestComponent* script = NewTestComponent("script", kTestScriptClassID);
    go->AddComponentNoNotify(script);

    MessageData level(MessageIdentifier::kIntParameter, 3);
    go->SendMessage(kOnLevelWasLoaded, level);
    go->SendMessage(kOnApplicationQuit);
    // The generic callback is kept from this message by its clear handled bit. The forwarder
    // itself would fall back to the generic callback for any index without a specific one, so
    // callers must test the bit first.
    go->SendMessage(kOnLayersChanged);
    std::vector<std::string> expected = { "script:specific", "script:generic-OnApplicationQuit" };
    EXPECT_EQ(Journal(), expected);

    EXPECT_TRUE(go->WillHandleMessage(kOnLevelWasLoaded));
    EXPECT_TRUE(go->WillHandleMessage(kOnApplicationQuit));   // the can-handle query agrees
    // The can-handle query matters for this question only. The forwarder's HandleMessage does not
    // consult it, so a class can be sent a message for which this answers false.
    EXPECT_FALSE(go->WillHandleMessage(kOnApplicationPause)); // it does not
    EXPECT_FALSE(go->WillHandleMessage(kOnLayersChanged));

    DestroyTestObject(script);
    DestroyTestObject(go);
}

TEST_F(MessageDispatch, ParameterTypeMismatchLogsAndTheClassDoesNotHear)
{
    LogCapture log;
    // The tables were already built by SetUp, so this registration takes effect only with the
    // build that follows. The declared type, int, differs from the one OnJointBreak carries.
    RegisterMessageCallback(kTestPlainClassID, kOnJointBreak, [](Object*, int, MessageData&) {}, MessageIdentifier::kIntParameter);
    BuildMessageHandlerTables();
    // The finished text stays below 160 characters even with the longest int, so it is not cut off
    // and can match the logged line exactly.
    char expected[256];
    snprintf(expected, sizeof(expected),
        "The message: OnJointBreak in the class with classID: %d uses a parameter type that is different from the "
        "message's parameter type: 100000 != 100002.", kTestPlainClassID);
    EXPECT_EQ(log.Count(expected), 1);
    // A callback with the wrong parameter type leaves the bit clear, so it is never called with
    // data it would misread.
    EXPECT_FALSE(GetMessageHandler().HasMessageCallback(kTestPlainClassID, kOnJointBreak));
}

TEST_F(MessageDispatch, NothingIsDeliveredBeforeTheTablesAreBuilt)
{
    // Passing false leaves out the final build, so callbacks are registered but no handled bit is
    // set yet.
    RebuildTestMessageTables(false);
    Kesto::GameObject* go = NewGameObject();
    TestComponent* c = NewTestComponent("a");
    go->AddComponentNoNotify(c);
    go->SendMessage(kOnLayersChanged);
    EXPECT_TRUE(Journal().empty());
    BuildMessageHandlerTables();
    go->SendMessage(kOnLayersChanged);
    // A single entry shows that the send made before the build was dropped, not queued for later.
    EXPECT_EQ(Journal(), std::vector<std::string>{ "a:layers" });
    DestroyTestObject(c);
    DestroyTestObject(go);
}

// The walk goes by position. From [plain, a, b, c], a at 1 removes itself and leaves [plain, b,
// c]; the walk moves on to 2 and finds c, while b now sits at 1, already passed.
TEST_F(MessageDispatch, WalkSkipsTheComponentThatMovesIntoARemovedOnesPlace)
{
    Kesto::GameObject* go = NewGameObject();
    TestComponent* a = NewTestComponent("a");
    TestComponent* b = NewTestComponent("b");
    TestComponent* c = NewTestComponent("c");
    Kesto::Component* plain = NewPlainComponent(kTestPlainClassID);
    go->AddComponentNoNotify(plain);
    go->AddComponentNoNotify(a);
    go->AddComponentNoNotify(b);
    go->AddComponentNoNotify(c);
    // a removes itself while it handles the message: b moves into its place and is not reached.
    a->onMessage = [](TestComponent& self) {
        Kesto::GameObject& owner = self.GetGameObject();
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(&self));
    };
    go->SendMessage(kOnLayersChanged);
    std::vector<std::string> expected = { "a:layers", "c:layers" };
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(go->GetComponentCount(), 3);

    // Removing the last receiver ends the walk at the new end of the list.
    Journal().clear();
    // The list is now [plain, b, c]. When c at 2 removes itself two components remain, so the next
    // position, 3, lies past the end and the walk stops. The callback still set on a does not run,
    // as a is off the list.
    c->onMessage = [](TestComponent& self) {
        Kesto::GameObject& owner = self.GetGameObject();
        owner.RemoveComponentAtIndex(owner.GetComponentIndex(&self));
    };
    go->SendMessage(kOnLayersChanged);
    expected = { "b:layers", "c:layers" };
    EXPECT_EQ(Journal(), expected);
    EXPECT_EQ(go->GetComponentCount(), 2);

    // Removing a component from the game object only detaches it, so a and c still have to be
    // destroyed here along with the rest.
    for (Object* o : std::initializer_list<Object*>{ a, b, c, plain, go })
        DestroyTestObject(o);
}

TEST_F(MessageDispatch, AReceiverDestroyingTheGameObjectEndsTheWalk)
{
    Kesto::GameObject* go = NewGameObject();
    TestComponent* a = NewTestComponent("a");
    TestComponent* b = NewTestComponent("b");
    go->AddComponentNoNotify(a);
    go->AddComponentNoNotify(b);
    // a takes both components off and destroys the game object: nothing of it is read again.
    a->onMessage = [](TestComponent& self) {
        // The owner is fetched before the loop because the first pass already detaches self, which
        // sits at index 0.
        Kesto::GameObject& owner = self.GetGameObject();
        while (owner.GetComponentCount() > 0)
            owner.RemoveComponentAtIndex(0);
        DestroyTestObject(&owner);
    };
    // The game object is gone when this call returns, so go must not be used below; the two
    // detached components remain to be destroyed.
    go->SendMessage(kOnLayersChanged);
    EXPECT_EQ(Journal(), std::vector<std::string>{ "a:layers" });
    DestroyTestObject(a);
    DestroyTestObject(b);
}

TEST_F(MessageDispatch, HandleMessageDeliversToOneObject)
{
    TestComponent* d = NewTestComponent("d", kTestDerivedClassID);
    MessageData data;
    GetMessageHandler().HandleMessage(d, kOnLayersChanged, data);
    GetMessageHandler().HandleMessage(d, kOnApplicationQuit, data);
    // A null receiver is accepted and nothing is called. Together with the message that the class
    // does not handle, this leaves one journal entry from three calls.
    GetMessageHandler().HandleMessage(nullptr, kOnLayersChanged, data);
    EXPECT_EQ(Journal(), std::vector<std::string>{ "d:layers" });
    DestroyTestObject(d);
}

// The send walk tests classes through a message's row; it must answer exactly as the per-class
// query does, for class IDs outside the table and for unknown messages too.
TEST_F(MessageDispatch, TheRowTestAgreesWithThePerClassQuery)
{
    MessageHandler& h = GetMessageHandler();
    // Has compares as unsigned, so a negative ID becomes a huge number (-1 turns into 4294967295)
    // and fails the same single comparison as an ID that is too large.
    std::vector<int> classIDs = { std::numeric_limits<int>::min(), -5, -1, 4095, 4096, 5000, std::numeric_limits<int>::max() };
    for (int c = 0; c < h.GetClassCount() + 3; ++c)
        classIDs.push_back(c);
    // Would land on the next message's bit of a handling class if the row were not bounded.
    classIDs.push_back(h.GetClassCount() + kTestHandlerClassID);
    // Captures by reference and asks for fresh rows on each run, so it sees the bits as they stand
    // after each switch. A failed ASSERT leaves only this lambda, not the whole test.
    auto expectAgreement = [&](const char* when) {
        // Starts two below zero and ends two past the last message. Such rows have a class count
        // of 0, which sends every class ID to the zero word.
        for (int m = -2; m < h.GetMessageCount() + 2; ++m)
        {
            const MessageHandler::MessageRow row = h.GetMessageRow(m);
            for (int c : classIDs)
                ASSERT_EQ(row.Has(c), h.HasMessageCallback(c, m)) << when << ": class " << c << ", message " << m;
        }
    };
    expectAgreement("built");
    // Clears only the bit of this one class and keeps its callback. A derived class has a bit of
    // its own and is not affected.
    h.SetMessageCallbackEnabled(kTestHandlerClassID, kOnLayersChanged.messageID, false);
    EXPECT_FALSE(h.GetMessageRow(kOnLayersChanged.messageID).Has(kTestHandlerClassID));
    expectAgreement("switched off");
    // Switching on works because the class has a specific callback for the message. For a class
    // that relies on its generic callback the request would be ignored and the bit would stay
    // clear.
    h.SetMessageCallbackEnabled(kTestHandlerClassID, kOnLayersChanged.messageID, true);
    EXPECT_TRUE(h.GetMessageRow(kOnLayersChanged.messageID).Has(kTestHandlerClassID));
    expectAgreement("switched on again");

    // With no bits at all, GetMessageRow points to a static zero word instead of taking the last
    // word of an empty array.
    MessageHandler unbuilt;
    for (int m = -1; m < 3; ++m)
        for (int c : classIDs)
            EXPECT_FALSE(unbuilt.GetMessageRow(m).Has(c));
}

namespace
{
// Kept outside the test so that the callback, a lambda without captures, can reach it.
TestComponent* s_Late = nullptr;
}

// The list is read again after each delivery: a receiver added by an earlier one hears the same
// message, in list order; a pair whose class ID lies outside the table is passed over.
TEST_F(MessageDispatch, AReceiverAddedDuringTheWalkHearsTheSameMessage)
{
    Kesto::GameObject* go = NewGameObject();
    TestComponent* a = NewTestComponent("a");
    TestComponent* b = NewTestComponent("b", kTestDerivedClassID);
    TestComponent* stray = NewTestComponent("stray");
    s_Late = NewTestComponent("late");
    go->AddComponentNoNotify(a);
    go->AddComponentNoNotify(NewPlainComponent(kTestPlainClassID));
    go->AddComponentNoNotify(stray);
    go->AddComponentNoNotify(b);
    Kesto::GameObject::Container& components = go->GetComponentContainerInternal();
    // Changes the class ID stored in the list entry, not the component. The walk tests the stored
    // one, so stray is skipped although its own class handles the message.
    components[2].classID = 5000;
    a->onMessage = [](TestComponent& self) {
        // Makes the callback run once; otherwise the second send would add the late component to
        // the list again.
        self.onMessage = nullptr;
        self.GetGameObject().AddComponentNoNotify(s_Late);
    };
    go->SendMessage(kOnLayersChanged);
    // The list grows from [a, plain, stray, b] to five entries while a is being called, so the
    // walk reaches late at position 4, after b.
    std::vector<std::string> expected = { "a:layers", "b:layers", "late:layers" };
    EXPECT_EQ(Journal(), expected);

    components[2].classID = kTestHandlerClassID;
    Journal().clear();
    go->SendMessage(kOnLayersChanged);
    expected = { "a:layers", "stray:layers", "b:layers", "late:layers" };
    EXPECT_EQ(Journal(), expected);

    // No pointer to the plain component was kept when it was created, so it is read back from
    // position 1 before anything is destroyed.
    Object* plain = &go->GetComponentAtIndex(1);
    for (Object* o : std::initializer_list<Object*>{ a, b, stray, s_Late, plain, go })
        DestroyTestObject(o);
    s_Late = nullptr;
}
