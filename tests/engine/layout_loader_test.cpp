/*
 * Builds node trees from layout files and from text, then checks their nodes, the refusals and the
 * printed description of the running scene. Building gives a root node or null, and CapturedLog
 * collects the reasons for refusals, so many tests compare both. Children are looked up by name,
 * one level at a time, and cast to the expected type. The description tests put such a tree, or
 * nodes made by hand, into a scene, run it through the director and compare the whole text.
 */
#include "platform/engine/layout_loader.h"

#include <string>

#include "engine_fixture.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/widgets.h"

namespace {

using namespace engine;

// Layouts from the fixtures first, then the bundled res/ (for includes).
class Layouts : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Has to follow the base SetUp, which sets the bundled resources as the single root and would
    // undo this.
    setResourceSearchRoots({QX_FIXTURES, QX_RES});
  }
};

TEST_F(Layouts, BackgroundHoldsEveryLayerAndSpriteTheScenerySeeks) {
  Node* root = LayoutLoader::createNode("Common/Background");
  ASSERT_NE(root, nullptr);
  Node* bg = root->getChildByName("Background");
  ASSERT_NE(bg, nullptr);
  struct Row {
    const char* layer;
    const char* sprite;
  };
  const Row kRows[] = {{"GradientLayer", "Sprite_"},     {"LayerLevel_1", "MountainsSprite_"},
                       {"LayerLevel_2", "CloudSprite_"}, {"LayerLevel_3", "CloudSprite_"},
                       {"LayerLevel_4", "CloudSprite_"}, {"LayerLevel_5", "CloudSprite_"}};
  for (const Row& r : kRows) {
    Node* layer = bg->getChildByName(r.layer);
    ASSERT_NE(layer, nullptr) << r.layer;
    // Lies far to the left of the expected positions, so the first sprite passes the order check.
    float previousX = -1e9f;
    for (int j = 1; j <= 3; ++j) {
      // The name is put together from prefix and slot, such as "CloudSprite_2", and the cast gives
      // null if the node is missing or is no sprite.
      auto* s = dynamic_cast<Sprite*>(layer->getChildByName(r.sprite + std::to_string(j)));
      ASSERT_NE(s, nullptr) << r.layer << " " << r.sprite << j;
      EXPECT_FALSE(s->getTextureFile().empty());
      EXPECT_EQ(s->getContentSize().width, 1136);
      EXPECT_GT(s->getPositionX(), previousX) << "side by side in slot order";
      previousX = s->getPositionX();
    }
  }
}

TEST_F(Layouts, NodesCarryTheirTypesAndAttributes) {
  // The sheet is loaded before the layout is built, because the loading sprite below takes its
  // image, loading_frame_00.png, by frame name.
  SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Sprites/Loading/loadingTexture.plist");
  Node* root = LayoutLoader::createNode("Sample");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getName(), "Sample");
  EXPECT_NE(root->getChildByName("Background"), nullptr);
  auto* start = dynamic_cast<ui::Button*>(root->getChildByName("startButton"));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->getTitleText(), "Start");
  EXPECT_EQ(start->getPosition(), Vec2(568, 200));
  EXPECT_EQ(start->getContentSize(), Size(300, 90));
  EXPECT_TRUE(start->isEnabled());
  EXPECT_FALSE(start->getChildByName("squaredButtonFocus")->isVisible());
  EXPECT_FALSE(dynamic_cast<ui::Button*>(root->getChildByName("exitButton"))->isEnabled());
  EXPECT_EQ(dynamic_cast<ui::Text*>(root->getChildByName("appTitleLabel"))->getString(),
            "Quiz & more");
  auto* loading = dynamic_cast<Sprite*>(root->getChildByName("loading"));
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->getImageName(), "loading_frame_00.png");
  EXPECT_EQ(loading->getTag(), 7);
  EXPECT_FLOAT_EQ(loading->getRotation(), 5);
  EXPECT_EQ(loading->getOpacity(), 128);
  EXPECT_EQ(dynamic_cast<ui::TextField*>(root->getChildByName("answerTextField"))->getString(),
            "ab");
  EXPECT_EQ(dynamic_cast<ui::Slider*>(root->getChildByName("timerSlider"))->getPercent(), 100);
  EXPECT_NE(dynamic_cast<Layer*>(root->getChildByName("MenusLayer")), nullptr);
  EXPECT_EQ(root->getChildByName("unknownType"), nullptr);
  EXPECT_EQ(root->getChildByName("lost"), nullptr);
}

TEST_F(Layouts, LookupSearchesDirectChildrenOnly) {
  Node* root = LayoutLoader::createNode("Sample");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getChildByName("GradientLayer"), nullptr);
  EXPECT_EQ(root->getChildByName("muteButton"), nullptr);
  // A node and the button inside it share one name, so a caller has to go down a second level to
  // reach the button. A search through the whole tree would hide this step.
  Node* sound = root->getChildByName("soundButton");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(dynamic_cast<ui::Button*>(sound), nullptr) << "the node, not the button inside it";
  EXPECT_NE(dynamic_cast<ui::Button*>(sound->getChildByName("soundButton")), nullptr);
}

TEST_F(Layouts, MissingMalformedOrCyclicLayoutGivesNullAndOneLineWhy) {
  struct Case {
    const char* name;
    const char* why;
  };
  // Two limits are at work: a cycle runs into the nesting depth, while a fan of includes stays
  // shallow and is stopped by the total count.
  const Case cases[] = {{"NoSuchScene", "layout Layouts/NoSuchScene.xml: missing"},
                        {"Broken", "layout Layouts/Broken.xml: not valid XML"},
                        {"CycleA", "includes nested too deeply"},
                        // Ten includes of the next per level: 10^4 nodes.
                        {"Fan1", "more than 64 includes"}};
  for (const Case& c : cases) {
    // A new log per case, so the one expected line belongs to this layout and not to an earlier
    // one.
    CapturedLog log;
    EXPECT_EQ(LayoutLoader::createNode(c.name), nullptr) << c.name;
    // Asserted because the next check reads the first line, which an empty log would not have.
    ASSERT_EQ(log.lines.size(), 1u) << c.name;
    EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
  }
  CapturedLog log;
  EXPECT_EQ(LayoutLoader::createNode(""), nullptr);
  EXPECT_EQ(LayoutLoader::createNodeFromText("<NotALayout/>"), nullptr);
  EXPECT_EQ(LayoutLoader::createNodeFromText(""), nullptr);
  // Three inputs give null but leave two lines, so not each refusal is logged.
  EXPECT_EQ(log.lines.size(), 2u);
}

// Texture and include names are content: none may reach outside its folder.
TEST_F(Layouts, NamesLeavingTheContentFolderAreRefused) {
  CapturedLog log;
  Node* root = LayoutLoader::createNodeFromText(R"(<Layout>
      <Sprite name="abs" texture="/etc/passwd"/>
      <ImageView name="up" texture="../../../../etc/passwd"/>
      <Button name="b" normal="/etc/passwd" pressed="Sprites/../../x.png" disabled="C:x.png"/>
      <Sprite name="ok" texture="Sprites/Menu/board.png"/>
    </Layout>)");
  // A refused texture leaves its node without an image and the rest of the layout stands; a
  // refused include, further down, makes the whole layout null.
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(dynamic_cast<Sprite*>(root->getChildByName("abs"))->getTextureFile(), "");
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(root->getChildByName("up"))->getTextureFile(), "");
  EXPECT_EQ(dynamic_cast<Sprite*>(root->getChildByName("ok"))->getTextureFile(),
            "Sprites/Menu/board.png");
  // One line per refused name: one for each of the two images and three for the button's normal,
  // pressed and disabled names.
  EXPECT_EQ(log.lines.size(), 5u);
  EXPECT_NE(log.lines[0].find("texture '/etc/passwd' refused"), std::string::npos) << log.lines[0];

  // The last name starts with a proper folder but climbs two levels after going down one, so
  // looking at its beginning alone would not be enough.
  for (const char* include : {"../../../../x/inc", "/tmp/inc", "Common/../../inc"}) {
    CapturedLog inner;
    const std::string text = std::string("<Layout><Include layout=\"") + include + "\"/></Layout>";
    EXPECT_EQ(LayoutLoader::createNodeFromText(text), nullptr) << include;
    EXPECT_EQ(inner.lines.size(), 1u) << include;
  }
  CapturedLog named;
  // This path leads back to a layout that exists, so it is refused for the way it is written and
  // not for a missing file.
  EXPECT_EQ(LayoutLoader::createNode("../Layouts/Sample"), nullptr);
  EXPECT_EQ(named.lines.size(), 1u);
}

TEST_F(Layouts, NestingDeeperThanTheLimitGivesNull) {
  // The text is well formed at either depth, so depth alone decides: 60 levels load, 200 do not.
  auto nested = [](int depth) {
    std::string text = "<Layout>";
    for (int i = 0; i < depth; ++i) text += "<Node>";
    for (int i = 0; i < depth; ++i) text += "</Node>";
    return text + "</Layout>";
  };
  EXPECT_NE(LayoutLoader::createNodeFromText(nested(60)), nullptr);
  EXPECT_EQ(LayoutLoader::createNodeFromText(nested(200)), nullptr);
}

// A screen of the game: its class name heads the description.
struct SampleScene : Layer {};

TEST_F(Layouts, DescriptionListsTheVisibleTreeOneNodePerLine) {
  Scene* scene = Scene::create();
  auto* screen = createAutoreleased<SampleScene>();
  scene->addChild(screen);
  Node* root = LayoutLoader::createNodeFromText(R"(<Layout name="Sample">
    <Button name="startButton" x="568" y="200.5" normal="Sprites/favicon.png" title="Say &quot;go&quot;">
      <Sprite name="squaredButtonFocus" texture="Sprites/favicon.png"/>
    </Button>
    <Button name="exitButton" enabled="false"/>
    <Node name="hidden" visible="false"><Text name="inside" text="never"/></Node>
    <Text name="appTitleLabel" text="Quiz" fontSize="50"/>
    <TextField name="answer" text="ab"/>
    <Slider name="timer" percent="40"/>
    <ImageView name="board" texture="Sprites/favicon.png"/>
  </Layout>)");
  ASSERT_NE(root, nullptr);
  screen->addChild(root);
  // These two calls account for the states in the text below: the text field becomes "focused",
  // and the highlighted button reads "pressed focused".
  static_cast<ui::TextField*>(root->getChildByName("answer"))->attachWithIME();
  static_cast<ui::Button*>(root->getChildByName("startButton"))->setHighlighted(true);
  director()->runWithScene(scene);
  // The node named hidden is absent together with the text inside it, since an invisible node
  // takes its children along. Whole coordinates are written without decimals and 200.5 becomes
  // 200.50, while quotes in a title are escaped so that it stays one quoted piece.
  EXPECT_EQ(describeRunningScene(),
            "screen SampleScene\n"
            "layer SampleScene at 0,0\n"
            "  node Sample at 0,0\n"
            "    button startButton at 568,200.50 \"Say \\\"go\\\"\" enabled pressed focused "
            "image=Sprites/favicon.png\n"
            "      sprite squaredButtonFocus at 0,0 image=Sprites/favicon.png\n"
            "    button exitButton at 0,0 disabled\n"
            "    text appTitleLabel at 0,0 \"Quiz\" size=50\n"
            "    textfield answer at 0,0 \"ab\" focused\n"
            "    slider timer at 0,0 40%\n"
            "    image board at 0,0 image=Sprites/favicon.png\n");
}

// Texts and names may come from the content: a control character in one
// must not reach the host's output as a terminal escape.
TEST_F(Layouts, DescriptionWritesControlCharactersEscaped) {
  Scene* scene = Scene::create();
  auto* screen = createAutoreleased<SampleScene>();
  scene->addChild(screen);
  auto* title = ui::Text::create();
  title->setName("appTitleLabel");
  // The literal is split after \x9b because a hex escape takes in every hex digit that follows,
  // and the 1 would become part of it.
  title->setString(
      "Quiz\x1b[2J\x07 \xc2\x9b"
      "1m \xc3\xa9\n");
  screen->addChild(title);
  auto* board = ui::ImageView::create();
  board->setName("bo\x1b]0;x\x7f");
  screen->addChild(board);
  director()->runWithScene(scene);
  const std::string text = describeRunningScene();
  // The bytes c2 9b are the UTF-8 form of U+009B, a control character, so both are written as
  // escapes. The bytes c3 a9 form a printable letter and pass unchanged.
  EXPECT_EQ(text,
            "screen SampleScene\n"
            "layer SampleScene at 0,0\n"
            "  text appTitleLabel at 0,0 \"Quiz\\x1b[2J\\x07 \\xc2\\x9b1m \xc3\xa9\\n\"\n"
            "  image bo\\x1b]0;x\\x7f at 0,0\n");
  EXPECT_EQ(escapeControls("plain \xc3\xa9"), "plain \xc3\xa9");
}

TEST_F(Layouts, DescriptionDuringAFadeShowsTheOldThenTheNewScene) {
  Scene* a = Scene::create();
  a->addChild(createAutoreleased<SampleScene>());
  director()->runWithScene(a);
  director()->replaceScene(TransitionFade::create(1.0f, Scene::create()));
  run(15);
  // 15 frames of 1/60 s are 0.25 of the 1 s fade, when the old scene is still shown. At 45 frames
  // it is the new one, whose missing screen layer is written as "-", and at 60 the fade line is
  // gone.
  EXPECT_EQ(describeRunningScene(), "fade 0.25/1\nscreen SampleScene\nlayer SampleScene at 0,0\n");
  run(30);
  EXPECT_EQ(describeRunningScene(), "fade 0.75/1\nscreen -\n");
  run(15);
  EXPECT_EQ(describeRunningScene(), "screen -\n");
}

}  // namespace
