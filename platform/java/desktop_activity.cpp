#include "platform/java/desktop_activity.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/files/safe_write.h"

namespace platform {
namespace {

// Store text:
//   quizgame-preferences 1
//   <type> <key>=<value>     type s, i, f or b; key and value escaped
//   end <record count>
// The trailer makes a truncated file detectable.
constexpr const char kHeader[] = "quizgame-preferences 1";

const char kHex[] = "0123456789abcdef";

std::string escape(const std::string& raw) {
  std::string out;
  out.reserve(raw.size());
  for (unsigned char c : raw) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '=': out += "\\="; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Unescapes text[pos..) up to an unescaped '=' (when stopAtEquals) or the
// end. Leaves pos after the consumed text. False on a bad escape or a stray
// control byte.
bool unescape(const std::string& text, size_t* pos, bool stopAtEquals, std::string* out) {
  size_t i = *pos;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '=' && stopAtEquals) break;
    if (c == '=' || c < 0x20 || c == 0x7f) return false;
    if (c != '\\') {
      *out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (i + 1 >= text.size()) return false;
    char e = text[i + 1];
    if (e == '\\' || e == '=') {
      *out += e;
      i += 2;
    } else if (e == 'n') {
      *out += '\n';
      i += 2;
    } else if (e == 'x' && i + 3 < text.size() && hexDigit(text[i + 2]) >= 0 &&
               hexDigit(text[i + 3]) >= 0) {
      *out += static_cast<char>(hexDigit(text[i + 2]) * 16 + hexDigit(text[i + 3]));
      i += 4;
    } else {
      return false;
    }
  }
  *pos = i;
  return true;
}

template <typename T>
bool parseNumber(const std::string& text, T* out) {
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, *out);
  return r.ec == std::errc() && r.ptr == end && !text.empty();
}

template <typename T>
std::string formatNumber(T value) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Parses a whole store. False on anything that is not exactly our format.
bool parseStore(const std::string& text, std::map<std::string, std::variant<std::string, int, float, bool>>* values) {
  if (text.empty() || text.back() != '\n') return false;
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
  if (lines.size() < 2 || lines.front() != kHeader) return false;
  size_t count = 0;
  const std::string& trailer = lines.back();
  if (trailer.compare(0, 4, "end ") != 0 || !parseNumber(trailer.substr(4), &count) ||
      count != lines.size() - 2) {
    return false;
  }
  for (size_t n = 1; n + 1 < lines.size(); ++n) {
    const std::string& line = lines[n];
    if (line.size() < 3 || line[1] != ' ') return false;
    size_t pos = 2;
    std::string key;
    if (!unescape(line, &pos, true, &key) || pos >= line.size()) return false;
    ++pos;  // the '='
    std::string raw;
    if (!unescape(line, &pos, false, &raw)) return false;
    std::variant<std::string, int, float, bool> value;
    switch (line[0]) {
      case 's': value = std::move(raw); break;
      case 'i': {
        int i = 0;
        if (!parseNumber(raw, &i)) return false;
        value = i;
        break;
      }
      case 'f': {
        float f = 0;
        if (!parseNumber(raw, &f)) return false;
        value = f;
        break;
      }
      case 'b':
        if (raw != "true" && raw != "false") return false;
        value = raw == "true";
        break;
      default: return false;
    }
    if (!values->emplace(std::move(key), std::move(value)).second) return false;  // duplicate
  }
  return true;
}

// Reads the whole file. Returns 1 read, 0 missing, -1 unreadable (why set).
int readFile(const std::string& path, std::string* out, std::string* why) {
  // O_NONBLOCK: a FIFO in place of the store must not hang the start; it is
  // then refused as not a regular file.
  // O_NOFOLLOW: a link planted in place of the store is not read through; it
  // is reported, and kept aside by the next save like any unreadable store.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    *why = errno == ELOOP ? "a link" : std::strerror(errno);
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = S_ISFIFO(st.st_mode) ? "a FIFO" : "not a regular file";
    ::close(fd);
    return -1;
  }
  if (static_cast<unsigned long long>(st.st_size) > DesktopActivity::kMaxStoreBytes) {
    *why = "too large";
    ::close(fd);
    return -1;
  }
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = std::strerror(errno);
      ::close(fd);
      return -1;
    }
    if (n == 0) break;
    if (out->size() + static_cast<size_t>(n) > DesktopActivity::kMaxStoreBytes) {
      *why = "too large";
      ::close(fd);
      return -1;
    }
    out->append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return 1;
}

// mkdir -p; an existing folder is fine.
bool makeFolders(const std::string& folder) {
  for (size_t i = 1; i <= folder.size(); ++i) {
    if (i == folder.size() || folder[i] == '/') {
      std::string part = folder.substr(0, i);
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
  }
  return true;
}

// Keeps the file at `path` as `kept` (replacing an older one), leaving `path`
// in place: a hard link, or a rename where the file system has none. A path
// that no longer exists is nothing to keep.
bool keepAside(const std::string& path, const std::string& kept) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (::unlink(kept.c_str()) != 0 && errno != ENOENT && errno != EISDIR) return false;
  if (S_ISREG(st.st_mode) && ::link(path.c_str(), kept.c_str()) == 0) return true;
  return ::rename(path.c_str(), kept.c_str()) == 0;
}

// A temporary of a save that was killed before its rename. A process that
// shares the folder and is saving at that very moment loses its rename: it
// reports the failed save and writes the store again at its next one.
bool isLeftoverName(const std::string& name, const std::string& prefix) {
  // mkstemp's six characters follow the prefix.
  if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (!std::isalnum(c)) return false;
  }
  return true;
}

// Removes the store's own leftover temporaries in `folder` (never a
// folder, and a link only as the link itself).
void removeLeftovers(const std::string& folder, const std::string& prefix) {
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (!isLeftoverName(name, prefix)) continue;
    struct stat st;
    if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(st.st_mode)) continue;
    ::unlinkat(::dirfd(dir), name.c_str(), 0);
  }
  ::closedir(dir);
}

}  // namespace

DesktopActivity::DesktopActivity(std::string folder, Reporter reporter)
    : folder_(std::move(folder)), reporter_(std::move(reporter)) {
  while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
  path_ = (folder_.empty() ? std::string(".") : folder_) + "/" + kStoreFileName;
  load();
}

void DesktopActivity::load() {
  std::string text, why;
  int r = readFile(path_, &text, &why);
  if (r == 0) return;
  if (r > 0 && parseStore(text, &values_)) return;
  values_.clear();
  unreadable_ = true;
  report("preferences: cannot read " + path_ + " (" + (r < 0 ? why : "not a valid store") +
         "); using defaults until the next save, which keeps it as " + badStorePath());
}

void DesktopActivity::report(const std::string& line) const {
  if (reporter_) {
    reporter_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

bool DesktopActivity::save() {
  std::string text = kHeader;
  text += '\n';
  for (const auto& [key, value] : values_) {
    std::string line;
    if (auto* s = std::get_if<std::string>(&value)) {
      line = "s " + escape(key) + "=" + escape(*s);
    } else if (auto* i = std::get_if<int>(&value)) {
      line = "i " + escape(key) + "=" + formatNumber(*i);
    } else if (auto* f = std::get_if<float>(&value)) {
      line = "f " + escape(key) + "=" + formatNumber(*f);
    } else {
      line = "b " + escape(key) + "=" + (std::get<bool>(value) ? "true" : "false");
    }
    text += line;
    text += '\n';
  }
  text += "end " + std::to_string(values_.size()) + "\n";

  std::string why;
  // The next start would refuse a store this large: keep the one it can read.
  bool ok = text.size() <= kMaxStoreBytes;
  if (!ok) why = std::string("size: ") + std::strerror(EFBIG);
  if (ok && !makeFolders(folder_.empty() ? "." : folder_)) {
    why = std::string("create folder: ") + std::strerror(errno);
    ok = false;
  }
  if (ok && unreadable_ && !keepAside(path_, badStorePath())) {
    // The store this save replaces could not be read: keep it for recovery.
    why = std::string("keep unreadable store: ") + std::strerror(errno);
    ok = false;
  }
  if (ok) ok = replaceFile(path_, text, true, &why);
  if (ok) {
    unreadable_ = false;
    saveFailing_ = false;
    removeLeftovers(folder_.empty() ? "." : folder_, std::string(kStoreFileName) + ".tmp.");
    return true;
  }
  if (!saveFailing_) {
    report("preferences: cannot save " + path_ + " (" + why + "); the last good store is kept");
    saveFailing_ = true;
  }
  return false;
}

// Floats compare by their text form so -0 replaces 0 and NaN equals NaN.
static bool sameValue(const std::variant<std::string, int, float, bool>& a,
                      const std::variant<std::string, int, float, bool>& b) {
  if (a.index() != b.index()) return false;
  if (auto* f = std::get_if<float>(&a)) return formatNumber(*f) == formatNumber(std::get<float>(b));
  return a == b;
}

void DesktopActivity::put(const std::string& key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    if (sameValue(it->second, value)) return;  // nothing to save
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
  if (batchDepth_ > 0) {
    batchDirty_ = true;
    return;
  }
  save();
}

void DesktopActivity::beginPreferenceBatch() { ++batchDepth_; }

void DesktopActivity::commitPreferenceBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !batchDirty_) return;
  batchDirty_ = false;
  save();
}

void DesktopActivity::record(const char* call) {
  // A long session must not grow without bound: drop the older half at the cap.
  if (calls_.size() >= kMaxCalls) calls_.erase(calls_.begin(), calls_.begin() + kMaxCalls / 2);
  calls_.push_back(call);
}

void DesktopActivity::adRequest(const char* name, AdRequest request) {
  record(name);
  if (adHandler_) adHandler_(request);
  if (answerHandler_ && adAnswer_ != AdAnswer::NoAnswer) answerHandler_(request, adAnswer_);
}

void DesktopActivity::onLevelEnd() { adRequest("onLevelEnd", AdRequest::LevelEnd); }
void DesktopActivity::onGameOverRetry() { adRequest("onGameOverRetry", AdRequest::GameOverRetry); }
void DesktopActivity::onGameResume() { adRequest("onGameResume", AdRequest::GameResume); }
void DesktopActivity::onSecondHomeVisit() {
  adRequest("onSecondHomeVisit", AdRequest::SecondHomeVisit);
}

std::string DesktopActivity::getAppVersionInJava() {
  record("getAppVersionInJava");
  return version_;
}

void DesktopActivity::setStringPreference(const std::string& key, const std::string& value) {
  put(key, value);
}
void DesktopActivity::setIntPreference(const std::string& key, int value) { put(key, value); }
void DesktopActivity::setFloatPreference(const std::string& key, float value) { put(key, value); }
void DesktopActivity::setBooleanPreference(const std::string& key, bool value) { put(key, value); }

template <typename T>
static T lookup(const std::map<std::string, std::variant<std::string, int, float, bool>>& values,
                const std::string& key) {
  auto it = values.find(key);
  if (it == values.end()) return T();
  const T* v = std::get_if<T>(&it->second);
  return v ? *v : T();
}

std::string DesktopActivity::getStringPreference(const std::string& key) {
  return lookup<std::string>(values_, key);
}
int DesktopActivity::getIntPreference(const std::string& key) { return lookup<int>(values_, key); }
float DesktopActivity::getFloatPreference(const std::string& key) {
  return lookup<float>(values_, key);
}
bool DesktopActivity::getBooleanPreference(const std::string& key) {
  return lookup<bool>(values_, key);
}

}  // namespace platform
