/*
 * Binds the level player's display and its help dialog to nodes of a loaded layout and puts the
 * design's pictures on them. Each constructor finds the named children once and keeps the
 * pointers; ApplyDesign may follow at any later time and hands frame::applyDesign a table of node,
 * picture and the texture slot it fills. Construction has to come first, as the tables are built
 * from the pointers it stored.
 */
#include "scenes/level_hud.h"

#include "content/application.h"
#include "content/design.h"
#include "platform/engine/node.h"
#include "platform/engine/sprite.h"
#include "platform/engine/widgets.h"
#include "scenes/screen_frame.h"

using engine::Sprite;
using engine::ui::Button;
using engine::ui::ImageView;
using engine::ui::Text;
using frame::Texture;

// Members are initialized in the order of their declaration, not of this list. Each starOff must
// therefore stay declared before its starOn, which is searched under it: all three lit stars are
// named "starOn", and only the parent tells them apart.
MenusLayer::MenusLayer(engine::Node* root)
    : root(root),
      infosText(frame::child<Text>(root, "infosText")),
      successText(frame::child<Text>(root, "successText")),
      bonusText(frame::child<Text>(root, "bonusText")),
      starOff_1(frame::child<ImageView>(root, "starOff_1")),
      starOn_1(frame::child<ImageView>(starOff_1, "starOn")),
      starOff_2(frame::child<ImageView>(root, "starOff_2")),
      starOn_2(frame::child<ImageView>(starOff_2, "starOn")),
      starOff_3(frame::child<ImageView>(root, "starOff_3")),
      starOn_3(frame::child<ImageView>(starOff_3, "starOn")),
      pointsValueText(frame::child<Text>(root, "pointsValueText")),
      lifesValueText(frame::child<Text>(root, "lifesValueText")),
      mistakeValueText(frame::child<Text>(root, "mistakeValueText")),
      mistakeText(frame::child<Text>(root, "mistakeText")),
      scoreValueText(frame::child(root, "scoreValueText")),
      scoreText(frame::child(root, "scoreText")),
      pauseButton(frame::child<Button>(root, "pauseButton")) {}

// Without an application or a loaded design the layout keeps the pictures it came with.
void MenusLayer::ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *application->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  // A button takes one row per state, so pauseButton appears twice. The clock, heart and coin
  // sprites are not kept as members and are looked up here at each call. Lit stars get their
  // picture even while hidden, ready for the level player to show them.
  frame::applyDesign(
      folder, {{starOff_1, s.unfilledStar, Texture::kImage},
               {starOff_2, s.unfilledStar, Texture::kImage},
               {starOff_3, s.unfilledStar, Texture::kImage},
               {starOn_1, s.filledStar, Texture::kImage},
               {starOn_2, s.filledStar, Texture::kImage},
               {starOn_3, s.filledStar, Texture::kImage},
               {pauseButton, s.pause, Texture::kNormal},
               {pauseButton, s.pausePressed, Texture::kPressed},
               {frame::child<Sprite>(root, "systemClock_1"), s.systemClock, Texture::kImage},
               {frame::child<Sprite>(root, "hud_heartFull_74"), design.gamification.hudHeartFull,
                Texture::kImage},
               {frame::child<Sprite>(root, "hud_coins_73"), design.gamification.hudCoins,
                Texture::kImage}});
}

QuestionHelpLevelLayer::QuestionHelpLevelLayer(engine::Node* root)
    : root(root),
      messageText(frame::child<Text>(root, "messageText")),
      progressionStateText(frame::child<Text>(root, "progressionStateText")),
      wobbitIcon(frame::child<Sprite>(root, "wobbitIcon")),
      xButton(frame::child<Button>(root, "xButton")),
      okButton(frame::child(root, "okButton")) {}

void QuestionHelpLevelLayer::ApplyDesign(LorvaneRuntime::LorvaneApplication* application,
                                         std::string folder) {
  if (application == nullptr || application->design == nullptr) return;
  const LorvaneRuntime::LorvaneDesign& design = *application->design;
  const LorvaneRuntime::LorvaneDesignSprites& s = design.sprites;
  // The close button also gets a disabled picture, which the pause button of the display does
  // without.
  frame::applyDesign(folder, {{xButton, s.closeApp, Texture::kNormal},
                              {xButton, s.closeAppPressed, Texture::kPressed},
                              {xButton, s.closeAppDesabled, Texture::kDisabled},
                              {wobbitIcon, design.wobbit.wobbitIcon, Texture::kImage}});
}
