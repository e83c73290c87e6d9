#include "app/session.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/ad_answers.h"
#include "app/map_view.h"
#include "app/script.h"
#include "content/application.h"
#include "platform/engine/application.h"
#include "platform/engine/device_language.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/tree_text.h"
#include "platform/engine/widgets.h"
#include "platform/java/desktop_activity.h"
#include "scenes/level_player_scene.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / kFramesPerSecond;

engine::Director* director() { return engine::Director::getInstance(); }

// The focused text field on the running screen, null when none. Keys are
// dropped during a fade, and so is typing.
engine::ui::TextField* focusedField() {
  if (director()->isEnding()) return nullptr;
  engine::Scene* scene = director()->getRunningScene();
  if (scene == nullptr || dynamic_cast<engine::TransitionFade*>(scene) != nullptr) return nullptr;
  // Iterative walk over visible nodes: the tree comes from layout files.
  std::vector<engine::Node*> pending{scene};
  while (!pending.empty()) {
    engine::Node* node = pending.back();
    pending.pop_back();
    if (!node->isVisible()) continue;
    if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) {
      if (field->isFocused()) return field;
    }
    const auto& children = node->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(*it);
  }
  return nullptr;
}

// Length of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
  if (lead >= 0xC0) return 2;
  return 1;
}

// World position of a node: the sum of its own and its parents' positions
// (a child's position is relative to its parent's).
engine::Vec2 worldPosition(const engine::Node* node) {
  engine::Vec2 p(0.0f, 0.0f);
  for (const engine::Node* n = node; n != nullptr; n = n->getParent()) {
    p.x += n->getPositionX();
    p.y += n->getPositionY();
  }
  return p;
}

bool shownAndEnabled(const engine::ui::Widget* w) {
  if (!w->isEnabled() || !w->isTouchEnabled()) return false;
  for (const engine::Node* n = w; n != nullptr; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

// The scene that takes touches: none during a fade.
engine::Scene* touchScene() {
  if (director()->isEnding()) return nullptr;
  engine::Scene* scene = director()->getRunningScene();
  if (scene == nullptr || dynamic_cast<engine::TransitionFade*>(scene) != nullptr) return nullptr;
  return scene;
}

// Widgets named `name` under `scene`, topmost first: children are searched
// from the last added (drawn on top), depth first. `hidden` tells whether
// a widget of that name exists but cannot be touched.
std::vector<engine::ui::Widget*> widgetsNamed(engine::Scene* scene, const std::string& name,
                                              bool* hidden) {
  std::vector<engine::ui::Widget*> found;
  std::vector<engine::Node*> pending{scene};
  while (!pending.empty()) {
    engine::Node* node = pending.back();
    pending.pop_back();
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    if (widget != nullptr && node->getName() == name) {
      if (shownAndEnabled(widget)) {
        found.push_back(widget);
      } else {
        *hidden = true;
      }
    }
    for (engine::Node* child : node->getChildren()) pending.push_back(child);
  }
  return found;
}

// Widgets whose box holds (x, y), topmost first.
std::vector<engine::ui::Widget*> widgetsAt(engine::Scene* scene, float x, float y) {
  std::vector<engine::ui::Widget*> found;
  std::vector<engine::Node*> pending{scene};
  while (!pending.empty()) {
    engine::Node* node = pending.back();
    pending.pop_back();
    if (!node->isVisible()) continue;
    auto* widget = dynamic_cast<engine::ui::Widget*>(node);
    if (widget != nullptr && shownAndEnabled(widget)) {
      const engine::Vec2 p = worldPosition(node);
      const engine::Size& s = node->getContentSize();
      if (std::fabs(x - p.x) <= s.width / 2 && std::fabs(y - p.y) <= s.height / 2) {
        found.push_back(widget);
      }
    }
    for (engine::Node* child : node->getChildren()) pending.push_back(child);
  }
  return found;
}

}  // namespace

Session::Session(const SessionConfig& config) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (!config.writable.empty()) files.setWritablePath(config.writable);
  // The launch step appends "res" and "desktop"; the chosen root goes first.
  if (!config.resourceRoot.empty()) files.setSearchPaths({config.resourceRoot});
  // Nothing is read from outside the content (and the writable folder): a
  // name missing there is missing, whatever the working folder holds.
  files.setContentRoots({config.resourceRoot, config.appFolder});
  if (config.languageIndex >= 0) engine::setDeviceLanguageOverride(config.languageIndex);

  // The store's reports join the engine's lines: the host shows them in its
  // status area, or on standard error in script mode.
  activity_ = std::make_unique<platform::DesktopActivity>(
      files.getWritablePath(), [](const std::string& line) { engine::log("%s", line.c_str()); });
  activity_->setAdAnswerPolicy(config.ads);
  activity_->setAdRequestHandler([this](platform::DesktopActivity::AdRequest request) {
    // A long script without a show must not grow the lines without bound.
    if (adLines_.size() >= kMaxAdLines) {
      adLines_.erase(adLines_.begin(), adLines_.begin() + kMaxAdLines / 2);
    }
    adLines_.push_back(std::string("ad ") + adRequestName(request) + " " +
                       adAnswerName(activity_->adAnswerPolicy()));
  });
  installAdAnswers(*activity_);
  platform::Activity::setCurrent(activity_.get());
  game_ = makeGame(config.appFolder);
  // After the application object, which seeds with the time: one seed, one
  // question order.
  if (config.seeded) std::srand(config.seed);
  if (engine::Application* application = engine::Application::getInstance()) {
    // Shown by the host, never launched.
    application->setOpenURLHandler([this](const std::string& url) { links_.push_back(url); });
  }
}

Session::~Session() {
  if (!director()->hasEnded()) director()->end();
  director()->step(0.0f);
  game_.reset();
  platform::Activity::setCurrent(nullptr);
  engine::FileUtils::getInstance().setContentRoots({});
}

bool Session::start() { return game_->launch(); }

void Session::step(float dt) {
  std::vector<PendingTouch> touches;
  touches.swap(touches_);
  for (const PendingTouch& t : touches) {
    // Looked up again: the frame before may have changed the screen.
    engine::Scene* scene = touchScene();
    if (scene == nullptr) break;
    bool hidden = false;
    std::vector<engine::ui::Widget*> targets =
        t.byName ? widgetsNamed(scene, t.name, &hidden) : widgetsAt(scene, t.x, t.y);
    for (engine::ui::Widget* w : targets) {
      if (w->click()) break;  // the first widget that takes the touch swallows it
    }
  }
  director()->step(dt);
}

bool Session::touchNamed(const std::string& name, std::string* error) {
  engine::Scene* scene = touchScene();
  bool hidden = false;
  if (scene == nullptr || widgetsNamed(scene, name, &hidden).empty()) {
    *error = hidden ? "'" + name + "' is hidden or disabled"
                    : "no button or widget named '" + name + "' on this screen";
    return false;
  }
  PendingTouch t;
  t.byName = true;
  t.name = name;
  touches_.push_back(std::move(t));
  return true;
}

bool Session::touchAt(float x, float y, std::string* error) {
  if (!(x >= 0 && x <= kDesignWidth && y >= 0 && y <= kDesignHeight)) {
    *error = "the point is outside the 1136 x 640 design area";
    return false;
  }
  PendingTouch t;
  t.x = x;
  t.y = y;
  touches_.push_back(t);
  return true;
}

void Session::stepFrames(int64_t frames) {
  for (int64_t i = 0; i < frames && !ended(); ++i) step(kFrame);
}

void Session::pressKey(int code) {
  const auto key = static_cast<engine::EventKeyboard::KeyCode>(code);
  director()->dispatchKey(key, true);
  director()->dispatchKey(key, false);
}

void Session::typeText(const std::string& utf8) {
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = sequenceLength(static_cast<unsigned char>(utf8[i]));
    if (i + n > utf8.size()) n = utf8.size() - i;
    const std::string ch = utf8.substr(i, n);
    i += n;
    if (engine::ui::TextField* field = focusedField()) {
      field->insertText(ch);
    } else if (ch.size() == 1 && keyCodeForChar(ch[0]) >= 0) {
      pressKey(keyCodeForChar(ch[0]));
    }
  }
}

void Session::apply(const HostAction& action) {
  switch (action.kind) {
    case HostAction::Kind::kNone:
      break;
    case HostAction::Kind::kKey:
      pressKey(action.code);
      break;
    case HostAction::Kind::kInsertText:
      if (engine::ui::TextField* field = focusedField()) field->insertText(action.text);
      break;
    case HostAction::Kind::kDeleteBackward:
      if (engine::ui::TextField* field = focusedField()) field->deleteBackward();
      break;
  }
}

bool Session::fieldFocused() const { return focusedField() != nullptr; }

bool Session::keypadShown() const {
  engine::Scene* scene = touchScene();
  if (scene == nullptr) return false;
  for (engine::Node* child : scene->getChildren()) {
    const auto* player = dynamic_cast<const LevelPlayerScene*>(child);
    if (player != nullptr && player->currentQuestion != nullptr &&
        player->currentQuestion->type == LorvaneRuntime::kKeyboardReactorQuestion) {
      return true;
    }
  }
  return false;
}

void Session::pressBackspace() {
  apply(mapSpecialKey(SpecialKey::kBackspace, fieldFocused(), keypadShown()));
}

std::string Session::describe() const { return engine::describeRunningScene(); }

std::vector<std::string> Session::takeLinks() {
  std::vector<std::string> out;
  out.swap(links_);
  return out;
}

std::vector<std::string> Session::takeAdLines() {
  std::vector<std::string> out;
  out.swap(adLines_);
  return out;
}

bool Session::ended() const { return director()->hasEnded(); }

void Session::exit() {
  if (!exited_) {
    exited_ = true;
    game_->exit();
  }
  // The director ends at its next frame.
  if (!director()->hasEnded()) director()->step(0.0f);
}

}  // namespace app
