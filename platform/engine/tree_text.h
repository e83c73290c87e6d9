// The tree text: a plain-text picture of a scene's visible tree, for the desktop host to
// draw and for tests to assert on. Stable: one node per line, children
// indented two spaces under their parent, hidden subtrees left out.
//
//   screen HomeScene
//   layer HomeScene at 0,0
//     node Background at 0,0
//       sprite Sprite_1 at 568,320 image=Sprites/Parallax/stage_1/Background-0.png
//     button startButton at 568,200 "Start" enabled focused image=Images/start.png
//     text appTitleLabel at 568,560 "Quiz" size=50
//     textfield answerTextField at 0,0 "ab" focused
//     slider timerSlider at 0,0 40%
//     particles rain at 568,650
//
// A node without a name shows the class of a game node, else "-". A button
// shows "pressed" while highlighted and is "focused" when it holds the
// focus or its focus frame child "squaredButtonFocus" is shown. During a fade
// the first line is "fade <elapsed>/<duration>" and the scene shown follows.
// Control characters in texts, names and file names (which may come from the
// content) are written as \xNN, so the tree text never holds an escape code.
#pragma once

#include <string>

namespace engine {

class Scene;

std::string describeScene(const Scene* scene);
// The director's running scene; "" when none runs.
std::string describeRunningScene();

// `text` with each C0 control, DEL, UTF-8 C1 control and byte that is not
// part of well-formed UTF-8 written as \xNN per byte; everything else as it
// is.
std::string escapeControls(const std::string& text);

}  // namespace engine
