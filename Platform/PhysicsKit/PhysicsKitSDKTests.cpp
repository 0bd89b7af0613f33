/*
 * Checks the SDK's side of making, changing and releasing objects: parameters, descriptors,
 * memory, counts and the order of lists. Most tests follow one pattern: make a call that must be
 * refused, then check that it returned null or changed nothing and that the recorded error count
 * rose by the expected number. The fixture supplies one SDK with a scene, an allocator and a
 * recording error stream. As a second SDK is refused while one exists, the memory test runs
 * without the fixture and makes its own.
 */
#include "Platform/PhysicsKit/PhysicsKitTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace PhysicsKitTests
{
    TEST_F(KitFixture, ParametersReadBackAsStored)
    {
        // Values are compared exactly, not within a tolerance, so a setter that rounds, clamps or
        // converts one of them would be noticed.
        const struct
        {
            Parameter parameter;
            float value;
        } cases[] = {{kParamSkinWidth, 0.01f}, {kParamDefaultSleepLinVelSquared, 0.0225f}, {kParamDefaultSleepAngVelSquared, 0.0196f},
            {kParamBounceThreshold, -2.0f}, {kParamMaxAngularVelocity, 7.0f}, {kParamContinuousCD, 1.0f}, {kParamCCDEpsilon, 0.01f},
            {kParamAdaptiveForce, 0.0f}};
        for (const auto& c : cases)
        {
            EXPECT_TRUE(sdk->setParameter(c.parameter, c.value));
            EXPECT_EQ(sdk->getParameter(c.parameter), c.value) << "parameter " << c.parameter;
        }
        EXPECT_EQ(ErrorCount(), 0u);

        // The value 1 is fine in itself, so it is the parameter number that gets refused.
        EXPECT_FALSE(sdk->setParameter(Parameter(5), 1.0f));
        EXPECT_FALSE(sdk->setParameter(kParamSkinWidth, std::numeric_limits<float>::quiet_NaN()));
        // The refused NaN must leave the value stored by the loop above.
        EXPECT_EQ(sdk->getParameter(kParamSkinWidth), 0.01f);
        // An ASSERT, because the lines below index into the list of errors.
        ASSERT_EQ(ErrorCount(), 2u);
        EXPECT_EQ(output.errors[0].code, kErrorInvalidParameter);
        EXPECT_NE(output.errors[0].file.find("PhysicsKit"), std::string::npos);
        EXPECT_GT(output.errors[0].line, 0);
    }

    // The fixture's SDK is alive during all of these calls. The two errors must arrive at the
    // stream passed to the call, not at the fixture's.
    TEST_F(KitFixture, SDKCreationRefusesASecondSDKAndWrongVersions)
    {
        RecordingOutputStream other;
        EXPECT_EQ(CreatePhysicsSDK(kSDKVersion, &allocator, &other), nullptr);
        EXPECT_EQ(CreatePhysicsSDK(kSDKVersion + 1, &allocator, &other), nullptr);
        EXPECT_EQ(other.errors.size(), 2u);
        // With neither allocator nor stream the call still has to return null. It comes after the
        // count, as it cannot add to the other stream.
        EXPECT_EQ(CreatePhysicsSDK(kSDKVersion, nullptr, nullptr), nullptr);
    }

    // Counts allocations at each stage and compares them with the frees at the end. The allocator
    // and the stream are read after the SDK is released, so they must outlive it.
    TEST(PhysicsKitMemory, EveryAllocationGoesThroughTheAllocator)
    {
        CountingAllocator allocator;
        RecordingOutputStream output;
        PhysicsSDK* sdk = CreatePhysicsSDK(kSDKVersion, &allocator, &output);
        ASSERT_NE(sdk, nullptr);
        const size_t afterSDK = allocator.allocations;
        EXPECT_GT(afterSDK, 0u);

        SceneDesc sceneDesc;
        sceneDesc.gravity = Vec3(0, -9.81f, 0);
        Scene* scene = sdk->createScene(sceneDesc);
        const size_t afterScene = allocator.allocations;
        EXPECT_GT(afterScene, afterSDK);

        // The same descriptors serve for all twenty actors; only the pose changes between calls.
        BoxShapeDesc box;
        BodyDesc body;
        body.mass = 1;
        ActorDesc desc;
        desc.body = &body;
        desc.addShape(box);
        for (int i = 0; i < 20; ++i)
        {
            desc.globalPose = At(Vec3(0, 1.0f + 2.1f * i, 0));
            ASSERT_NE(scene->createActor(desc), nullptr);
        }
        EXPECT_GT(allocator.allocations, afterScene);
        // Stepping and the ray below are here for the memory they may use, so the hit itself is
        // not checked.
        for (int i = 0; i < 30; ++i)
        {
            scene->simulate(0.02f);
            scene->fetchResults(true);
        }
        RaycastHit hit;
        scene->raycastClosestShape(Ray{Vec3(0, 100, 0), Vec3(0, -1, 0)}, kAllShapes, hit);
        // One actor is released by hand and the other nineteen, with the scene, are left to the
        // SDK's release, so both ways of freeing are covered.
        scene->releaseActor(*scene->getActors()[0]);
        EXPECT_GT(allocator.live, 0);
        sdk->release();
        EXPECT_EQ(allocator.live, 0);
        // Together with live at 0 this shows that each allocation was matched by one free.
        EXPECT_EQ(allocator.allocations, allocator.frees);
        EXPECT_TRUE(output.errors.empty());
    }

    TEST_F(KitFixture, InvalidDescriptorsGiveNullAndAReport)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        BoxShapeDesc badBox;
        badBox.dimensions = Vec3(1, inf, 1);
        BoxShapeDesc negativeBox;
        negativeBox.dimensions = Vec3(1, -1, 1);
        SphereShapeDesc badSphere;
        badSphere.radius = -0.5f;
        CapsuleShapeDesc badCapsule;
        badCapsule.height = nan;
        BoxShapeDesc badPose;
        badPose.localPose.t = Vec3(nan, 0, 0);
        BoxShapeDesc badGroup;
        badGroup.group = 32;
        BoxShapeDesc zeroBox;
        // The valid case in the table: a size of zero is accepted, while a negative or infinite
        // one is not.
        zeroBox.dimensions = Vec3(0, 0, 0);

        const struct
        {
            const ShapeDesc* shape;
            bool valid;
        } cases[] = {{&badBox, false}, {&negativeBox, false}, {&badSphere, false}, {&badCapsule, false}, {&badPose, false},
            {&badGroup, false}, {&zeroBox, true}};
        for (const auto& c : cases)
        {
            // isValid and createActor have to agree on each shape, and a refusal adds exactly one
            // error.
            EXPECT_EQ(c.shape->isValid(), c.valid);
            ActorDesc desc;
            desc.addShape(*c.shape);
            const size_t before = ErrorCount();
            Actor* actor = scene->createActor(desc);
            EXPECT_EQ(actor != nullptr, c.valid);
            EXPECT_EQ(ErrorCount(), before + (c.valid ? 0 : 1));
        }

        // A dynamic body without mass, density or shapes has nothing to take its mass from.
        BodyDesc massless;
        // It has a body but no shape, so even a density would find no volume to work on.
        ActorDesc desc;
        desc.body = &massless;
        EXPECT_EQ(scene->createActor(desc), nullptr);
        // A kinematic body needs none.
        BodyDesc kinematicBody;
        // Uses the zero-size box on purpose: it has no volume that could give a mass, and the
        // actor is still made without an error.
        kinematicBody.flags = kBodyKinematic;
        ActorDesc kinematic;
        kinematic.body = &kinematicBody;
        kinematic.addShape(zeroBox);
        const size_t beforeKinematic = ErrorCount();
        EXPECT_NE(scene->createActor(kinematic), nullptr);
        EXPECT_EQ(ErrorCount(), beforeKinematic);
        MaterialDesc material;
        material.restitution = 1.5f;
        EXPECT_EQ(scene->createMaterial(material), nullptr);
        SceneDesc badScene;
        badScene.gravity = Vec3(0, nan, 0);
        EXPECT_EQ(sdk->createScene(badScene), nullptr);
        EXPECT_EQ(output.errors.back().code, kErrorInvalidParameter);
        // The zero-size box from the table and the kinematic actor; the refused descriptors left
        // nothing in the scene.
        EXPECT_EQ(scene->getNbActors(), 2u);
    }

    TEST_F(KitFixture, NonFiniteValuesAreRefusedAndChangeNothing)
    {
        Actor* box = AddDynamicBox(Vec3(0, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        box->setLinearVelocity(Vec3(1, 0, 0));
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const Vec3 bad(nan, 0, 0);
        // The position is valid and only one rotation entry is infinite. The pose must be refused
        // as a whole, or the box would move to y = 1 and fail the position check.
        Mat34 badPose = At(Vec3(0, 1, 0));
        badPose.M.m[1][1] = std::numeric_limits<float>::infinity();

        box->setGlobalPose(badPose);
        box->setGlobalPosition(bad);
        box->setLinearVelocity(bad);
        box->setAngularVelocity(bad);
        box->addForce(bad, kImpulse);
        box->addTorque(bad, kImpulse);
        // The force is fine and only the point is bad, so both arguments need checking.
        box->addForceAtPos(Vec3(1, 0, 0), bad, kImpulse);
        box->setMass(nan);
        // One error for each of the eight calls above.
        EXPECT_EQ(ErrorCount(), 8u);
        EXPECT_EQ(box->getGlobalPosition(), Vec3(0, 5, 0));
        EXPECT_EQ(box->getLinearVelocity(), Vec3(1, 0, 0));
        EXPECT_EQ(box->getAngularVelocity(), Vec3());
        EXPECT_EQ(box->getMass(), 1.0f);
        // Placed after the count, so only the return value is judged here.
        EXPECT_FALSE(scene->simulate(nan));
    }

    // Released actors, shapes and materials can still be asked and answer with empty values, while
    // changes are refused with an error.
    TEST_F(KitFixture, CallsOnReleasedObjectsAreRefused)
    {
        Actor* box = AddDynamicBox(Vec3(0, 5, 0), Vec3(0.5f, 0.5f, 0.5f));
        Shape* shape = box->getShapes()[0];
        Material* material = scene->createMaterial(MaterialDesc());
        scene->releaseMaterial(*material);
        box->releaseShape(*shape);
        EXPECT_TRUE(shape->isReleased());
        shape->setGroup(3);
        // The group is 0 and not 3, so the call on the released shape changed nothing.
        EXPECT_EQ(shape->getGroup(), 0);
        scene->releaseActor(*box);
        EXPECT_TRUE(box->isReleased());
        // Taken after the calls on the shape, so that only those on the actor and the material are
        // counted.
        const size_t before = ErrorCount();
        box->setGlobalPosition(Vec3(1, 1, 1));
        box->addForce(Vec3(1, 0, 0));
        EXPECT_EQ(box->getNbShapes(), 0u);
        scene->releaseActor(*box);
        material->setRestitution(0.5f);
        scene->releaseMaterial(*material);
        // Six calls: position, force, the shape count, the second release of the actor, the
        // restitution and the second release of the material. Even the plain question for the
        // shape count reports an error.
        EXPECT_EQ(ErrorCount(), before + 6);
        EXPECT_EQ(scene->getNbActors(), 0u);
        for (size_t i = before; i < ErrorCount(); ++i)
            EXPECT_EQ(output.errors[i].code, kErrorInvalidOperation);
    }

    TEST_F(KitFixture, TheActorListKeepsTheOrderOfCreationAcrossReleases)
    {
        std::vector<Actor*> made;
        // Static and dynamic actors are mixed, with 0, 3 and 6 dynamic, since the list must keep
        // one common order for both kinds. A spacing of 3 keeps them from touching.
        for (int i = 0; i < 8; ++i)
            made.push_back(i % 3 == 0 ? AddDynamicBox(Vec3(float(i) * 3, 5, 0), Vec3(0.5f, 0.5f, 0.5f))
                                      : AddStaticBox(Vec3(float(i) * 3, -1, 0), Vec3(1, 1, 1)));
        // Asks for the list anew each time, as a pointer from before a release may be out of date.
        // A failed ASSERT in here leaves only the lambda.
        auto expectList = [&](const std::vector<Actor*>& expected) {
            ASSERT_EQ(scene->getNbActors(), uint32_t(expected.size()));
            Actor** actors = scene->getActors();
            for (size_t i = 0; i < expected.size(); ++i)
                EXPECT_EQ(actors[i], expected[i]) << i;
        };
        // From the middle, the front and the back, with no look at the list between them.
        scene->releaseActor(*made[3]);
        scene->releaseActor(*made[0]);
        scene->releaseActor(*made[7]);
        scene->releaseActor(*made[5]);
        expectList({ made[1], made[2], made[4], made[6] });
        // Must land at the end of the list and not in a gap left by a release.
        Actor* late = AddStaticBox(Vec3(0, -5, 0), Vec3(1, 1, 1));
        scene->releaseActor(*made[2]);
        expectList({ made[1], made[4], made[6], late });

        const size_t before = ErrorCount();
        // A second release of the same actor gives one error and must not take another actor out
        // of the list.
        scene->releaseActor(*made[3]);
        EXPECT_EQ(ErrorCount(), before + 1);
        expectList({ made[1], made[4], made[6], late });
        // The scene still steps and releases the rest at its end.
        scene->simulate(0.02f);
        scene->fetchResults(true);
        // Reads the first entry afresh each time round, because each release changes the list.
        // Once it is empty, getActors gives null.
        while (scene->getNbActors() > 0)
            scene->releaseActor(*scene->getActors()[0]);
        EXPECT_EQ(scene->getActors(), nullptr);
        EXPECT_EQ(ErrorCount(), before + 1);
    }

    TEST_F(KitFixture, ScenesActorsAndShapesAreCounted)
    {
        AddStaticBox(Vec3(0, -1, 0), Vec3(10, 1, 10));
        AddStaticBox(Vec3(5, -1, 0), Vec3(1, 1, 1));
        Actor* body = AddDynamicBox(Vec3(0, 2, 0), Vec3(0.5f, 0.5f, 0.5f));
        SphereShapeDesc sphere;
        sphere.localPose.t = Vec3(0, 1, 0);
        // Added to a body that already exists, so the dynamic shape count is 2 with a single
        // dynamic actor.
        ASSERT_NE(body->createShape(sphere), nullptr);
        EXPECT_EQ(scene->getNbActors(), 3u);
        EXPECT_EQ(scene->getNbStaticShapes(), 2u);
        EXPECT_EQ(scene->getNbDynamicShapes(), 2u);
        EXPECT_EQ(body->getNbShapes(), 2u);
        EXPECT_EQ(body->getShapes()[1]->getType(), kShapeSphere);
        EXPECT_EQ(sdk->getNbScenes(), 1u);

        Scene* second = sdk->createScene(SceneDesc());
        EXPECT_EQ(sdk->getNbScenes(), 2u);
        sdk->releaseScene(*second);
        EXPECT_EQ(sdk->getNbScenes(), 1u);
        // The released scene still answers, with 0 actors, and the question itself is reported as
        // an invalid operation.
        EXPECT_EQ(second->getNbActors(), 0u);
        EXPECT_EQ(output.errors.back().code, kErrorInvalidOperation);
    }

    TEST_F(KitFixture, CCDSkeletonsAreMadeAndReleased)
    {
        // Three floats per vertex, so the nine values are the points (-1, -1, -1), (1, 1, 1) and
        // (1, -1, 1).
        const float vertices[] = {-1, -1, -1, 1, 1, 1, 1, -1, 1};
        const uint32_t triangles[] = {0, 1, 2};
        SimpleTriangleMesh mesh;
        mesh.numVertices = 3;
        mesh.numTriangles = 1;
        mesh.points = vertices;
        mesh.triangles = triangles;
        CCDSkeleton* skeleton = sdk->createCCDSkeleton(mesh);
        ASSERT_NE(skeleton, nullptr);
        EXPECT_FLOAT_EQ(skeleton->getRadius(), 1.0f);
        EXPECT_EQ(sdk->getNbCCDSkeletons(), 1u);

        Actor* body = AddDynamicBox(Vec3(0, 5, 0), Vec3(1, 1, 1));
        body->getShapes()[0]->setCCDSkeleton(skeleton);
        sdk->releaseCCDSkeleton(*skeleton);
        // Releasing a skeleton clears it from the shape that used it, so the shape is not left
        // with a stale pointer.
        EXPECT_EQ(body->getShapes()[0]->getCCDSkeleton(), nullptr);
        EXPECT_EQ(sdk->getNbCCDSkeletons(), 0u);

        // With three vertices the valid indices are 0 to 2, so 7 must be refused before anything
        // is read through it.
        const uint32_t outOfRange[] = {0, 1, 7};
        mesh.triangles = outOfRange;
        EXPECT_EQ(sdk->createCCDSkeleton(mesh), nullptr);
        EXPECT_EQ(ErrorCount(), 1u);
    }
}
