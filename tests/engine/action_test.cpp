/*
 * Runs actions on nodes for a counted number of frames and compares rotation, opacity or the shown
 * image with values worked out by hand. The fixture puts a scene on the director, tests add nodes
 * to it and start actions, and run() moves time on by steps of 1/60 s, so 72 frames are 1.2 s. The
 * last tests cover null arguments and what happens to an action when its node is destroyed.
 */
#include "platform/engine/action.h"

#include <string>

#include "engine_fixture.h"
#include "platform/engine/scene.h"
#include "platform/engine/sprite.h"

namespace {

using namespace engine;

class Actions : public EngineTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first, because the director is used right after it.
    EngineTest::SetUp();
    scene = Scene::create();
    director()->runWithScene(scene);
  }
  template <class T>
  T* add(T* node) {
    scene->addChild(node);
    return node;
  }
  // The rocking of the screens' main buttons.
  static Action* rocking() {
    // The angles are absolute, not relative: from rest the first swing covers 10 degrees and each
    // later one 20, all in 72 frames.
    return RepeatForever::create(Sequence::create(EaseInOut::create(RotateTo::create(1.2f, -10), 2),
                                                  EaseInOut::create(RotateTo::create(1.2f, 10), 2),
                                                  nullptr));
  }
  Scene* scene = nullptr;
};

TEST_F(Actions, EasedRotateToFollowsTheRateCurve) {
  struct Case {
    int frames;
    float angle;
  };
  // t = frames / 72 of 1.2 s; eased = (2t)^2 / 2 below half, mirrored above.
  const Case kCases[] = {{18, -1.25f}, {36, -5.0f}, {54, -8.75f}, {72, -10.0f}, {90, -10.0f}};
  for (const Case& c : kCases) {
    Node* n = add(Node::create());
    n->runAction(EaseInOut::create(RotateTo::create(1.2f, -10), 2));
    run(c.frames);
    EXPECT_NEAR(n->getRotation(), c.angle, 1e-3) << c.frames << " frames";
  }
}

TEST_F(Actions, RockingSwingsForeverAndKeepsItsAngleWhenStopped) {
  Node* button = add(Node::create());
  button->runAction(rocking());
  run(72);
  EXPECT_NEAR(button->getRotation(), -10.0f, 1e-3);
  run(72);
  EXPECT_NEAR(button->getRotation(), 10.0f, 1e-3);
  // The first 72 frames swing back to -10 and the next 36 reach the middle of the way to 10, which
  // is 0.
  run(72 + 36);
  EXPECT_NEAR(button->getRotation(), 0.0f, 1e-3);
  // Now t is 0.75, eased to 0.875, so the button stops near -10 + 20 * 0.875 = 7.5.
  run(18);
  const float angle = button->getRotation();
  button->stopAllActions();
  EXPECT_EQ(button->getNumberOfRunningActions(), 0u);
  run(30);
  EXPECT_FLOAT_EQ(button->getRotation(), angle);
  // Starting again turns from the current angle, not from 0.
  button->runAction(rocking());
  run(1);
  // One eased step moves the angle by less than 0.01, well inside the tolerance, whereas a start
  // from 0 would miss by about 7.5.
  EXPECT_NEAR(button->getRotation(), angle, 0.05f);
}

TEST_F(Actions, FadeOutThenInRepeats) {
  Node* n = add(Node::create());
  n->runAction(RepeatForever::create(
      Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f), nullptr)));
  run(30);
  EXPECT_EQ(n->getOpacity(), 255);
  run(15);
  // Half of 255 is 127.5, so the tolerance of 1 allows rounding either way.
  EXPECT_NEAR(n->getOpacity(), 128, 1);
  run(15);
  EXPECT_EQ(n->getOpacity(), 0);
  run(15);
  EXPECT_NEAR(n->getOpacity(), 128, 1);  // fading in again
  run(15);
  EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(Actions, FinishedActionIsReleased) {
  Node* n = add(Node::create());
  n->runAction(RotateTo::create(0.5f, 45));
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  run(30);
  EXPECT_FLOAT_EQ(n->getRotation(), 45.0f);
  // The action is dropped in the same step that reaches its end, with no extra frame needed.
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Actions, RotateToTakesTheShorterWay) {
  Node* n = add(Node::create());
  n->setRotation(170);
  n->runAction(RotateTo::create(1.0f, -170));
  run(30);
  // The short way is 20 degrees, so half of it gives 170 + 10 = 180.
  EXPECT_NEAR(n->getRotation(), 180.0f, 1e-3);  // through 180, not back through 0
}

TEST_F(Actions, FrameAnimationShowsEachFrameForItsDelayAndLoops) {
  std::vector<SpriteFrame*> frames;
  for (int i = 0; i < 5; ++i) {
    frames.push_back(SpriteFrame::create("f" + std::to_string(i), "sheet.png", Rect(0, 0, 8, 8)));
  }
  Sprite* s = add(Sprite::createWithSpriteFrame(frames[0]));
  s->runAction(
      RepeatForever::create(Animate::create(Animation::createWithSpriteFrames(frames, 1.0f / 30))));
  struct Case {
    int frames;
    const char* shown;
  };
  // Steps of 1/60 s: two steps per animation frame, ten per loop.
  const Case kCases[] = {{1, "f0"}, {3, "f1"}, {9, "f4"}, {11, "f0"}, {15, "f2"}};
  int done = 0;
  for (const Case& c : kCases) {
    // The table counts from the start of the animation, so only the steps not yet done are run.
    run(c.frames - done);
    done = c.frames;
    EXPECT_EQ(s->getImageName(), c.shown) << c.frames << " steps";
  }
}

TEST_F(Actions, SequenceSkipsNullAndNullInnerGivesNull) {
  EXPECT_EQ(EaseInOut::create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  Sequence* s = Sequence::create(RotateTo::create(0.5f, 10), nullptr, RotateTo::create(0.5f, 20));
  ASSERT_NE(s, nullptr);
  // Two rotations of 0.5 s add up to 1 s; the null between them adds no time and does not cut off
  // the second.
  EXPECT_FLOAT_EQ(s->getDuration(), 1.0f);
  Node* n = add(Node::create());
  n->runAction(s);
  run(30);
  EXPECT_NEAR(n->getRotation(), 10.0f, 1e-3);
  run(30);
  EXPECT_NEAR(n->getRotation(), 20.0f, 1e-3);
}

TEST_F(Actions, DestroyingTheTargetEndsItsActions) {
  Node* n = add(Node::create());
  Action* swing = rocking();
  // The test's own reference keeps the action alive, so it can still be read after the node has
  // gone.
  swing->retain();
  n->runAction(swing);
  run(1);
  EXPECT_EQ(swing->getTarget(), n);
  n->removeFromParent();  // the last reference: the node is destroyed
  EXPECT_EQ(swing->getTarget(), nullptr);
  EXPECT_EQ(swing->getReferenceCount(), 1u);  // the manager let go
  swing->release();
}

}  // namespace
