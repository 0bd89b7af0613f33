/*
 * Checks an event's default values and that copying and assigning duplicate the command name
 * instead of sharing it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Input/InputEvent.h"

TEST(InputEvent, DefaultsCopiesAndAssignment)
{
    InputEvent empty;
    EXPECT_EQ(empty.type, 11);
    EXPECT_EQ(empty.GetCommandName(), nullptr);
    EXPECT_EQ(empty.keyCode, 0);

    InputEvent* source = new InputEvent();
    source->type = 4;
    source->mousePosition = Vector2f(1.0f, 2.0f);
    source->keyCode = 273;
    source->character = 'x';
    source->SetCommandName("Copy");
    InputEvent copy(*source);
    // The source is deleted right after this check, so the reads below depend on the copy having
    // its own buffer.
    EXPECT_NE(copy.GetCommandName(), source->GetCommandName());
    delete source;
    ASSERT_NE(copy.GetCommandName(), nullptr);
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_EQ(copy.type, 4);
    EXPECT_EQ(copy.keyCode, 273);
    EXPECT_EQ(copy.mousePosition, Vector2f(1.0f, 2.0f));

    // Assigning an event without a name frees the old one and leaves null.
    copy = empty;
    EXPECT_EQ(copy.GetCommandName(), nullptr);
    EXPECT_EQ(copy.type, 11);

    // The opposite case: a named event assigned over one whose name is null.
    InputEvent named;
    named.SetCommandName("Paste");
    copy = named;
    EXPECT_STREQ(copy.GetCommandName(), "Paste");
}
