/*
 * Builds the demo window from its data, then clicks, presses a key and steps the runtime, reading
 * each result back from the widgets themselves.
 */
#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIScript.h"
#include "tests/engine/ui/UIFixture.h"
#include "tools/uidemo/UIDemo.h"

using namespace engine;
using namespace engine::ui;

using DemoTest = UIFixture;

TEST_F(DemoTest, DemoWindowBuildsFromDataAndAnswersClicksAndKeys) {
    Resources::SetRoot(WENDRY_DATA_DIR);
    Node* demo = UIDemo::Build(canvasNode);
    ASSERT_NE(demo, nullptr);
    for (int i = 0; i < 5; ++i) Runtime::Step(0.016f);
    Text* status = demo->Find("status")->GetComponent<Text>();

    std::string error;
    ASSERT_TRUE(UIScript::ClickPath("UIDemo/buttons/B_Start", error)) << error;
    Runtime::Step(0.016f);
    EXPECT_NE(status->text().find("第 1 次"), std::string::npos) << status->text();
    // Clicking the disabled button still counts as a successful click; what must not happen is its
    // effect, so the status is searched for the button's text after a step.
    ASSERT_TRUE(UIScript::ClickPath("UIDemo/buttons/B_Disabled", error)) << error;
    Runtime::Step(0.016f);
    EXPECT_EQ(status->text().find("不应出现"), std::string::npos);

    ASSERT_TRUE(UIScript::ClickPath("UIDemo/buttons/come", error)) << error;
    EXPECT_TRUE(demo->Find("buttons/come")->GetComponent<Toggle>()->isOn());

    Input::SetKey(Key::Right, true);
    Runtime::Step(0.016f);
    // One key press has to reach three widgets within the same step: the slider at 65, the image
    // filled to 65/100 = 0.65 and the label.
    EXPECT_FLOAT_EQ(demo->Find("gauges/music")->GetComponent<Slider>()->value(), 65);
    EXPECT_FLOAT_EQ(demo->Find("gauges/power")->GetComponent<Image>()->fillAmount(), 0.65f);
    EXPECT_EQ(demo->Find("gauges/musicValue")->GetComponent<Text>()->text(), "65");
}
