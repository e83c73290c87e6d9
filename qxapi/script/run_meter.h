// What the scripts of one kernel may take: a budget of text bytes alive and
// a limit on the work of a run, where bytes a String operation copies count
// as steps (kBytesPerStep each). String values are kept as a ScriptText,
// which knows the meter its bytes are counted on. The kernel owns its meter;
// texts still alive when the kernel goes keep it until the last of them
// goes. Single-threaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Copying this many bytes is one step of work.
constexpr size_t kBytesPerStep = 4096;
// Text bytes a kernel's values may hold at once, unless set otherwise.
constexpr size_t kDefaultTextBudget = size_t{256} << 20;

class QX_RunMeter {
 public:
  size_t textBudget = kDefaultTextBudget;
  size_t textBytes = 0;  // heap bytes of the texts alive
  int64_t steps = 0;     // work of the current run, in steps
  int64_t stepLimit = INT64_MAX;
  // Set by an operation it refused; the run stops, and nothing more is
  // handed out until the next run starts.
  bool refused = false;

  // A run of at most `limit` steps starts (0 steps used, nothing refused).
  void startRun(int64_t limit) {
    steps = 0;
    carry_ = 0;
    stepLimit = limit;
    refused = false;
  }
  // Outside a run, work is unbounded.
  void endRun() { stepLimit = INT64_MAX; }
  // Whether copying `bytes` more stays within the run's limit.
  bool mayCopy(size_t bytes) const;
  void chargeCopy(size_t bytes);
  // Whether a text holding `held` heap bytes may come to hold `wanted`.
  bool mayHold(size_t held, size_t wanted) const {
    if (wanted <= held) return true;
    const size_t others = textBytes - held;
    return wanted <= textBudget && others <= textBudget - wanted;
  }
  void hold(size_t held, size_t now) { textBytes = textBytes - held + now; }

  // Texts counted here keep the meter; the kernel lets go of it with
  // release(), and the last text deletes it.
  void attachText() { ++texts_; }
  void detachText();
  void release();

 private:
  size_t carry_ = 0;  // bytes copied short of a whole step
  size_t texts_ = 0;
  bool released_ = false;
};

// The storage of a String value: `value` of the node points at `text`, the
// first member, so the value is a plain std::string to every reader.
struct QX_ScriptText {
  std::string text;
  QX_RunMeter* meter = nullptr;  // null: counted nowhere
  size_t held = 0;               // heap bytes counted for `text`
};

// A new empty text counted on `meter` (which may be null).
std::string* newScriptText(QX_RunMeter* meter);
// Frees a text made by newScriptText and gives its bytes back.
void deleteScriptText(std::string* text);
// Makes `text` (made by newScriptText) hold `data` (append: its old
// content followed by `data`). False, with `text` unchanged and the meter
// marked refused, when the bytes held would pass the meter's budget or the
// bytes copied its run's limit.
bool writeScriptText(std::string* text, const char* data, size_t size, bool append);
// Counts a copy of the text that leaves the value (a conversion to text)
// as work; it is not refused.
void chargeScriptTextCopy(const std::string* text);
// Heap bytes the text holds.
size_t scriptTextBytes(const std::string* text);
