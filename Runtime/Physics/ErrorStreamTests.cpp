/*
 * Feeds the stream one message of each kind and checks what reaches the captured log.
 */
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Physics/ErrorStream.h"

TEST(ErrorStreamTest, DropsCode206AndLogsOtherErrorsAssertionsAndPrints)
{
    ErrorStream stream;
    LogCapture log;
    stream.reportError(PhysicsKit::ErrorCode(206), "noise", "Kit.cpp", 3);
    // Checked before anything else is reported, so an entry here could only come from the dropped
    // code.
    EXPECT_TRUE(log.entries().empty());
    stream.reportError(PhysicsKit::kErrorInvalidParameter, "bad shape", "Kit.cpp", 12);
    EXPECT_EQ(PhysicsKit::kAssertContinue, stream.reportAssertViolation("broken", "Kit.cpp", 20));
    stream.print("hello");
    // Asserted, since the indexed reads below need three entries.
    ASSERT_EQ(3u, log.entries().size());
    EXPECT_EQ("bad shape", log.entries()[0]);
    EXPECT_EQ("broken", log.entries()[1]);
    EXPECT_EQ("hello", log.entries()[2]);
}
