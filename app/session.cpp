#include "app/session.h"

#include <cstdlib>
#include <vector>

#include "app/script.h"
#include "platform/engine/application.h"
#include "platform/engine/device_language.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/file_utils.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/widgets.h"
#include "platform/java/desktop_activity.h"

namespace app {

namespace {

constexpr float kFrame = 1.0f / kFramesPerSecond;

engine::Director* director() { return engine::Director::getInstance(); }

// The focused text field on the running screen, null when none. Keys are
// dropped during a fade, and so is typing.
engine::ui::TextField* focusedField() {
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

}  // namespace

Session::Session(const SessionConfig& config) {
  engine::FileUtils& files = engine::FileUtils::getInstance();
  if (!config.writable.empty()) files.setWritablePath(config.writable);
  // The launch step appends "res" and "desktop"; the chosen root goes first.
  if (!config.resourceRoot.empty()) files.setSearchPaths({config.resourceRoot});
  if (config.languageIndex >= 0) engine::setDeviceLanguageOverride(config.languageIndex);

  activity_ = std::make_unique<platform::DesktopActivity>(files.getWritablePath());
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
}

bool Session::start() { return game_->launch(); }

void Session::step(float dt) { director()->step(dt); }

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

std::string Session::describe() const { return engine::describeRunningScene(); }

std::vector<std::string> Session::takeLinks() {
  std::vector<std::string> out;
  out.swap(links_);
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
