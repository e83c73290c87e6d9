// MenusLayer is the level player's heads-up display (question counter, clock, counters,
// stars, pause button); QuestionHelpLevelLayer its question help dialog. Both wrap a layer of
// the level player's layout and keep pointers to its named children; the
// nodes belong to the layout tree, the objects to the level player, which
// writes the texts and star states directly. Engine thread only.
#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

namespace LorvaneRuntime {
class LorvaneApplication;
}  // namespace LorvaneRuntime

class MenusLayer {
 public:
  // Looks the nodes up under `root` (which may be null); each "starOn"
  // under the star just found.
  explicit MenusLayer(engine::Node* root);
  virtual ~MenusLayer() = default;
  MenusLayer(const MenusLayer&) = delete;
  MenusLayer& operator=(const MenusLayer&) = delete;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  engine::ui::Text* infosText;
  engine::ui::Text* successText;
  engine::ui::Text* bonusText;
  engine::ui::ImageView* starOff_1;
  engine::ui::ImageView* starOn_1;
  engine::ui::ImageView* starOff_2;
  engine::ui::ImageView* starOn_2;
  engine::ui::ImageView* starOff_3;
  engine::ui::ImageView* starOn_3;
  engine::ui::Text* pointsValueText;
  engine::ui::Text* lifesValueText;
  engine::ui::Text* mistakeValueText;
  engine::ui::Text* mistakeText;
  engine::Node* scoreValueText;  // kept; nothing writes it
  engine::Node* scoreText;       // kept; nothing writes it
  engine::ui::Button* pauseButton;
};

// A message dialog kept with its pictures; the game never opens it.
class QuestionHelpLevelLayer {
 public:
  explicit QuestionHelpLevelLayer(engine::Node* root);
  virtual ~QuestionHelpLevelLayer() = default;
  QuestionHelpLevelLayer(const QuestionHelpLevelLayer&) = delete;
  QuestionHelpLevelLayer& operator=(const QuestionHelpLevelLayer&) = delete;

  void ApplyDesign(LorvaneRuntime::LorvaneApplication* application, std::string folder);
  void ApplyTVNodeSelectorDesign(LorvaneRuntime::LorvaneApplication*, std::string) {}

  engine::Node* root;
  engine::ui::Text* messageText;
  engine::ui::Text* progressionStateText;
  engine::Sprite* wobbitIcon;
  engine::ui::Button* xButton;
  engine::Node* okButton;
};
