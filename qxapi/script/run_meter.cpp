/*
 * Holds script texts to a kernel's limits on bytes alive and bytes copied. A write asks the meter
 * about both before it touches the text and records the outcome afterwards, so a refusal leaves
 * text and counts unchanged. Each counted text keeps the meter alive; whichever comes later,
 * release() or the end of the last text, deletes it.
 */
#include "qxapi/script/run_meter.h"

#include <algorithm>
#include <type_traits>

#include "qxapi/script/primitive_operators.h"

// storageOf and chargeScriptTextCopy cast a text's address to its storage, which this layout
// allows.
static_assert(std::is_standard_layout_v<QX_ScriptText>,
              "a String value's text is the first member of its storage");

namespace {

// Capacity a std::string keeps inside itself, without a heap block.
const size_t kInlineCapacity = std::string().capacity();

// Above the inline capacity the terminating NUL counts too: capacity 100 gives 101 bytes.
size_t heapBytes(size_t capacity) { return capacity > kInlineCapacity ? capacity + 1 : 0; }

QX_ScriptText* storageOf(std::string* text) { return reinterpret_cast<QX_ScriptText*>(text); }

}  // namespace

bool QX_RunMeter::mayCopy(size_t bytes) const {
  const int64_t cost = static_cast<int64_t>((carry_ + bytes) / kBytesPerStep);
  // Steps may already be past the limit, as chargeCopy never refuses; the clamp then leaves 0, so
  // only copies costing no whole step pass.
  return cost <= stepLimit - std::min(steps, stepLimit);
}

void QX_RunMeter::chargeCopy(size_t bytes) {
  const size_t total = carry_ + bytes;
  const auto cost = static_cast<int64_t>(total / kBytesPerStep);
  steps = cost > INT64_MAX - steps ? INT64_MAX : steps + cost;
  // The remainder carries over so small copies add up: 4000 carried plus 200 cost one step and
  // leave 104.
  carry_ = total % kBytesPerStep;
}

void QX_RunMeter::detachText() {
  if (texts_ > 0) --texts_;
  if (released_ && texts_ == 0) delete this;
}

void QX_RunMeter::release() {
  released_ = true;
  if (texts_ == 0) delete this;
}

std::string* newScriptText(QX_RunMeter* meter) {
  auto* storage = new QX_ScriptText;
  storage->meter = meter;
  if (meter != nullptr) meter->attachText();
  return &storage->text;
}

void deleteScriptText(std::string* text) {
  if (text == nullptr) return;
  QX_ScriptText* storage = storageOf(text);
  if (QX_RunMeter* meter = storage->meter) {
    // The bytes go back first, since detachText may delete the meter.
    meter->hold(storage->held, 0);
    meter->detachText();
  }
  delete storage;
}

size_t scriptTextBytes(const std::string* text) {
  return text != nullptr ? heapBytes(text->capacity()) : 0;
}

bool writeScriptText(std::string* text, const char* data, size_t size, bool append) {
  QX_ScriptText* storage = storageOf(text);
  const size_t kept = append ? text->size() : 0;
  const size_t newSize = kept + size;
  const size_t capacity = text->capacity();
  // Appends grow by doubling (up to the longest text) so a loop of small
  // appends stays linear; a copy takes what it needs.
  size_t wanted = capacity;
  if (newSize > capacity) {
    wanted = append ? std::max(newSize, std::min(2 * capacity, kMaxScriptStringLength)) : newSize;
  }
  const size_t copied = size + (wanted != capacity ? kept : 0);
  QX_RunMeter* meter = storage->meter;
  if (meter != nullptr &&
      (!meter->mayHold(storage->held, heapBytes(wanted)) || !meter->mayCopy(copied))) {
    meter->refused = true;
    return false;
  }
  // Building aside keeps `data` readable even if it points into this text.
  if (wanted != capacity) {
    std::string grown;
    grown.reserve(wanted);
    grown.append(*text, 0, kept);
    grown.append(data, size);
    text->swap(grown);
  } else if (append) {
    text->append(data, size);
  } else {
    text->assign(data, size);
  }
  if (meter != nullptr) {
    meter->chargeCopy(copied);
    // reserve may give more than asked, so the real capacity is what gets counted.
    const size_t now = heapBytes(text->capacity());
    meter->hold(storage->held, now);
    storage->held = now;
  }
  return true;
}

void chargeScriptTextCopy(const std::string* text) {
  if (text == nullptr) return;
  if (QX_RunMeter* meter = reinterpret_cast<const QX_ScriptText*>(text)->meter) {
    meter->chargeCopy(text->size());
  }
}
