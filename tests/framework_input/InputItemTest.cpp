/*
 * Checks how a key binding is matched, read from JSON and written back. Each JSON text is parsed
 * first and then handed to the binding's codec, so the tests see either a filled item or an error
 * text in the read context. Errors are compared by fragment, which leaves their full wording open
 * but fixes the field path, the file name and the offending value.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "framework/InputItem.h"

using engine::Json;
namespace Key = engine::Key;

TEST(InputItem, SpareCodeZeroNeverMatches) {
    InputItem item;
    item.MainValue = Key::F;
    // A test that would accept code 0 must not make an item without a spare match.
    EXPECT_FALSE(item.Matches([](engine::KeyCode c) { return c == 0; }));
    // Each predicate below accepts just one key, so both passing shows that the main or the spare
    // key alone is enough.
    item.SpareValue = Key::G;
    EXPECT_TRUE(item.Matches([](engine::KeyCode c) { return c == Key::G; }));
    EXPECT_TRUE(item.Matches([](engine::KeyCode c) { return c == Key::F; }));
}

TEST(InputItem, ReadsAuthoredBindings) {
    struct Case {
        const char* json;
        int window;
        engine::KeyCode main, spare;
        const char* error;  // fragment of the error, or "" when it must read
    };
    // Names and numbers are both accepted: window "Select" reads as 2, window 1 stays 1, and key
    // code 9 reads as Key::F. A missing spare and an empty one both give 0, while a missing or
    // empty main key is an error.
    const Case cases[] = {
        {R"({"Window": "Game", "MainValue": "F", "SpareValue": ""})", 0, Key::F, 0, ""},
        {R"({"Window": "Select", "MainValue": "Escape"})", 2, Key::Escape, 0, ""},
        {R"({"Window": 1, "MainValue": "Left Shift", "SpareValue": "Right Shift"})", 1,
         Key::LeftShift, Key::RightShift, ""},
        {R"({"Window": "Game", "MainValue": 9})", 0, Key::F, 0, ""},
        {R"({"Window": "Lobby", "MainValue": "F"})", 0, 0, 0,
         "b.Window\": expected a window state"},
        {R"({"Window": 3, "MainValue": "F"})", 0, 0, 0,
         "expected a window state (Game, Transition, Select), found 3"},
        {R"({"Window": "Game", "MainValue": "Lft Shift"})", 0, 0, 0,
         "b.MainValue\": unknown key \"Lft Shift\""},
        {R"({"Window": "Game", "MainValue": ""})", 0, 0, 0, "needs a \"MainValue\""},
        {R"({"Window": "Game"})", 0, 0, 0, "needs a \"MainValue\""},
        {R"({"MainValue": "F"})", 0, 0, 0, "needs a \"Window\""},
        {R"({"Window": "Game", "MainValue": "F", "Spare": "G"})", 0, 0, 0,
         "b.Spare\": unknown key"},
        {R"({"Window": "Game", "MainValue": 600})", 0, 0, 0, "key code 600 is out of range"},
        {R"("F")", 0, 0, 0, "expected a binding object"},
    };
    for (const Case& c : cases) {
        Json j;
        std::string parseError;
        // The text must be valid JSON even in the failing rows, so that a refusal below comes from
        // the codec and not from the parser.
        ASSERT_TRUE(Json::Parse(c.json, j, parseError)) << c.json;
        engine::ReadContext ctx;
        ctx.file = "GameData/InputManager.json";
        InputItem item;
        const bool ok = engine::FieldCodec<InputItem>::Read(j, item, ctx, "b");
        // An empty fragment marks a row that must read. In the other rows the window and key
        // columns are placeholders and are not compared.
        if (*c.error == '\0') {
            ASSERT_TRUE(ok) << c.json << ": " << ctx.error;
            EXPECT_EQ(item.Window, c.window) << c.json;
            EXPECT_EQ(item.MainValue, c.main) << c.json;
            EXPECT_EQ(item.SpareValue, c.spare) << c.json;
        } else {
            EXPECT_FALSE(ok) << c.json;
            EXPECT_NE(ctx.error.find(c.error), std::string::npos)
                << c.json << " gave: " << ctx.error;
            // The name comes from ctx.file, so an error has to carry the file as well as the path
            // "b".
            EXPECT_NE(ctx.error.find("GameData/InputManager.json"), std::string::npos) << ctx.error;
        }
    }
}

TEST(InputItem, WritesWhatItReads) {
    InputItem item;
    item.Window = 2;
    item.MainValue = Key::Escape;
    item.SpareValue = Key::Q;
    const Json j = engine::FieldCodec<InputItem>::Write(item);
    engine::ReadContext ctx;
    InputItem back;
    ASSERT_TRUE(engine::FieldCodec<InputItem>::Read(j, back, ctx, "b")) << ctx.error;
    EXPECT_EQ(back.Window, 2);
    EXPECT_EQ(back.MainValue, Key::Escape);
    EXPECT_EQ(back.SpareValue, Key::Q);
    // Comparing the whole text also fixes the field order and the use of names: window 2 goes out
    // as "Select", not as a number.
    EXPECT_EQ(j.Dump(), R"({"Window":"Select","MainValue":"Escape","SpareValue":"Q"})");
}
