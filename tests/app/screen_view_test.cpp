/*
 * Checks the two steps from a scene's text description to the lines a player sees:
 * parseDescription turns the text into nodes with depth and state, and buildView turns those nodes
 * into styled, indented lines. Most tests feed hand-written descriptions, so each step can be
 * checked without a running engine. The bundled home layout test goes the whole way, from a loaded
 * layout through describeScene to the view, and so also covers the format that the engine itself
 * prints.
 */
#include "app/screen_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/file_utils.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/ref.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_description.h"

namespace app {
namespace {

// The tests below index the parsed nodes by position, so the order of these lines matters. The
// "screen" line is not a node; counting starts at the layer, which puts startButton at 3,
// aboutButton at 4, the title at 5, the dialog's exitButton at 10 and the slider at 11.
const char kHome[] =
    "screen HomeScene\n"
    "layer HomeScene at 0,0\n"
    "  node Background at 0,0\n"
    "    sprite Sprite_1 at 568,320 image=Sprites/a.png\n"
    "  button startButton at 568,200 \"Start\" enabled focused image=Images/start.png\n"
    "  button aboutButton at 568,100 disabled\n"
    "  text appTitleLabel at 568,560 \"Say \\\"hi\\\"\\nnow\" size=50\n"
    "  text empty at 0,0 \"\"\n"
    "  node DebugWarnMessageLeyer at 0,0\n"
    "    layer Dialog at 0,0\n"
    "      text messageText at 0,0 \"Warning\"\n"
    "      button exitButton at 0,0 \"OK\" enabled pressed\n"
    "  slider timerSlider at 0,0 40%\n"
    "  textfield answerTextField at 0,0 \"ab\" focused\n";

TEST(ScreenView, ParsesNodesWithTheirStates) {
  const ParsedDescription d = parseDescription(kHome);
  EXPECT_EQ(d.screen, "HomeScene");
  EXPECT_FALSE(d.fading);
  ASSERT_EQ(d.nodes.size(), 13u);
  const DescribedNode& start = d.nodes[3];
  EXPECT_EQ(start.kind, "button");
  EXPECT_EQ(start.name, "startButton");
  EXPECT_EQ(start.depth, 1u);
  EXPECT_EQ(start.text, "Start");
  EXPECT_TRUE(start.enabled);
  EXPECT_TRUE(start.focused);
  EXPECT_FALSE(d.nodes[4].enabled);
  EXPECT_FALSE(d.nodes[4].hasText);
  // The escaped quotes and the escaped line break are undone by the parser, so the node's text
  // holds a real newline.
  EXPECT_EQ(d.nodes[5].text, "Say \"hi\"\nnow");
  EXPECT_TRUE(d.nodes[10].pressed);
  EXPECT_EQ(d.nodes[11].percent, 40);
}

TEST(ScreenView, ShowsTextsButtonsAndDialogs) {
  const std::vector<ViewLine> v = buildView(parseDescription(kHome));
  struct Want {
    ViewLine::Style style;
    size_t indent;
    const char* text;
    bool focused;
    bool disabled;
  };
  using S = ViewLine::Style;
  // Thirteen nodes give nine lines. The outer layer, the two plain nodes, the sprite and the empty
  // text add none, while the screen name adds the heading. A button without a text of its own,
  // like aboutButton, falls back to its node name.
  const Want want[] = {
      {S::kHeading, 0, "HomeScene", false, false},
      {S::kButton, 0, "[ Start ]", true, false},
      {S::kButton, 0, "[ aboutButton ]", false, true},
      {S::kText, 0, "Say \"hi\"\nnow", false, false},
      {S::kHeading, 0, "[Dialog]", false, false},
      {S::kText, 1, "Warning", false, false},
      {S::kButton, 1, "[ OK ]", false, false},
      {S::kText, 0, "timerSlider: 40%", false, false},
      {S::kField, 0, "answerTextField: ab_", true, false},
  };
  // Must stop the test on a mismatch, because the loop indexes both arrays by the same i.
  ASSERT_EQ(v.size(), std::size(want));
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(v[i].style, want[i].style) << i;
    EXPECT_EQ(v[i].indent, want[i].indent) << i;
    EXPECT_EQ(v[i].text, want[i].text) << i;
    EXPECT_EQ(v[i].focused, want[i].focused) << i;
    EXPECT_EQ(v[i].disabled, want[i].disabled) << i;
  }
}

TEST(ScreenView, FadeAndEmptyDescriptions) {
  const ParsedDescription fade = parseDescription("fade 0.25/1\nscreen WelcomeScene\n");
  EXPECT_TRUE(fade.fading);
  EXPECT_EQ(buildView(fade)[0].text, "WelcomeScene (changing screen)");
  const std::vector<ViewLine> none = buildView(parseDescription(""));
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].text, "(no screen)");
}

// Only some escapes are undone: the doubled backslash becomes one and \t a real tab, but \x1b
// stays as four visible characters, so no raw escape byte gets into the view.
TEST(ScreenView, EscapedControlCharactersStayEscaped) {
  const ParsedDescription d =
      parseDescription("screen X\ntext t at 1,1 \"a\\x1b[2J\\\\x b\\tc\"\n");
  ASSERT_EQ(d.nodes.size(), 1u);
  EXPECT_EQ(d.nodes[0].text, "a\\x1b[2J\\x b\tc");
}

// The bundled home layout: its warning dialog, once shown, is drawn apart
// from the screen's own buttons (both have an "exitButton").
TEST(ScreenView, HomeWarningDialogIsDrawnAsADialog) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  const std::vector<std::string> saved = files.getSearchPaths();
  // FileUtils is shared by the whole process, so the old search paths go back right after the
  // load, before an assertion can leave the test early.
  files.setSearchPaths({QX_RES});
  engine::Node* root = engine::LayoutLoader::createNode("HomeScene");
  files.setSearchPaths(saved);
  ASSERT_NE(root, nullptr);
  engine::Node* dialog = root->getChildByName("DebugWarnMessageLeyer");
  ASSERT_NE(dialog, nullptr);
  dialog->setVisible(true);
  engine::Scene* scene = engine::Scene::create();
  engine::Layer* screen = engine::Layer::create();
  screen->addChild(root);
  scene->addChild(screen);
  const std::vector<ViewLine> v = buildView(parseDescription(engine::describeScene(scene)));
  // The view lines hold their own strings, so the checks below need none of the node pointers once
  // the pool is cleared.
  engine::AutoreleasePool::getInstance()->clear();

  const auto heading = std::find_if(v.begin(), v.end(), [](const ViewLine& line) {
    return line.style == ViewLine::Style::kHeading && line.text == "[DebugWarnMessageLeyer]";
  });
  // Also covers a heading that was not found: the distance is then 0, and heading[1] and
  // heading[2] are never read.
  ASSERT_TRUE(v.end() - heading >= 3) << "no dialog heading with two lines under it";
  EXPECT_EQ(heading[1].text, "This build is for testing only.");
  EXPECT_EQ(heading[1].indent, heading->indent + 1);
  EXPECT_EQ(heading[2].text, "[ exitButton ]");
  EXPECT_EQ(heading[2].indent, heading->indent + 1);
}

TEST(ScreenView, UnreadableLinesAreSkipped) {
  // Three broken lines come first: a button with no name, "near" in place of "at", and a quote
  // that never closes. Each is dropped alone, and the good line after them still parses.
  const ParsedDescription d = parseDescription(
      "screen X\nbutton\nbutton b near 1,2\ntext t at 1,1 \"unclosed\ntext ok at 1,1 \"fine\"\n");
  ASSERT_EQ(d.nodes.size(), 1u);
  EXPECT_EQ(d.nodes[0].text, "fine");
}

}  // namespace
}  // namespace app
