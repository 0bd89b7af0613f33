/*
 * Gives the kit's tests a recording allocator and output stream and a gtest fixture that holds
 * both beside an SDK and its scene. A test builds actors through the fixture's Add helpers,
 * advances them with Step, then reads poses, contacts and the reports kept in the stream. The
 * reports pile up over a whole test, so ErrorCount covers everything since the fixture object was
 * made.
 */
#pragma once

#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/Material.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Scene.h"
#include "Platform/PhysicsKit/Shape.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PhysicsKitTests
{
    using namespace PhysicsKit;

    // Counts every block the kit asks for.
    class CountingAllocator : public UserAllocator
    {
    public:
        // Inside the class the plain name finds the member malloc, not the C library's, so debug
        // requests take the same path as the others.
        void* mallocDebug(size_t size, const char*, int) override { return malloc(size); }
        void* malloc(size_t size) override;
        void* realloc(void* memory, size_t size) override;
        void free(void* memory) override;

        size_t allocations = 0;
        size_t frees = 0;
        long live = 0;
    };

    // Holds copies of the strings, so a record stays readable after the reporting call has
    // returned.
    struct ReportedError
    {
        ErrorCode code;
        std::string message;
        std::string file;
        int line;
    };

    class RecordingOutputStream : public UserOutputStream
    {
    public:
        void reportError(ErrorCode code, const char* message, const char* file, int line) override
        {
            // The file may be null, and a std::string must not be built from a null pointer, so an
            // empty one stands in.
            errors.push_back({code, message, file ? file : "", line});
        }
        AssertResponse reportAssertViolation(const char* message, const char*, int) override
        {
            asserts.push_back(message);
            // Continuing lets the test run on and check the recorded message itself.
            return kAssertContinue;
        }
        void print(const char* message) override { prints.push_back(message); }

        std::vector<ReportedError> errors;
        std::vector<std::string> asserts;
        std::vector<std::string> prints;
    };

    // An SDK with one scene under gravity, stepped with the variable method.
    class KitFixture : public ::testing::Test
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        Actor* AddStaticBox(const Vec3& position, const Vec3& halfExtents, uint16_t group = 0, uint32_t shapeFlags = 0);
        Actor* AddBody(const ShapeDesc& shape, const Vec3& position, float mass, uint32_t bodyFlags);
        Actor* AddDynamicBox(const Vec3& position, const Vec3& halfExtents, float mass = 1, uint16_t group = 0);
        Actor* AddDynamicSphere(const Vec3& position, float radius, float mass = 1);
        Actor* AddKinematicBox(const Vec3& position, const Vec3& halfExtents);
        void Step(int steps, float dt = 0.02f);
        size_t ErrorCount() const { return output.errors.size(); }

        CountingAllocator allocator;
        RecordingOutputStream output;
        PhysicsSDK* sdk = nullptr;
        Scene* scene = nullptr;
    };

    // The rotation stays at Mat34's default, the identity.
    inline Mat34 At(const Vec3& position)
    {
        Mat34 pose;
        pose.t = position;
        return pose;
    }
}
