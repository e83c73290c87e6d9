// The desktop stand-in for the Java activity: typed preferences kept in one
// text file under a writable folder, and a record of every ad request and
// version query so tests and the host can see them.
// The activity owns its in-memory store; the file is rewritten whole on each
// commit (a uniquely named temporary file beside it, fsync, then rename), so
// a crash mid-write loses nothing and two processes never share a temporary.
// Engine thread only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/java/activity.h"

namespace platform {

class DesktopActivity final : public Activity {
 public:
  static constexpr const char* kStoreFileName = "preferences.txt";
  // A store larger than this is not ours: read, it is reported as unreadable;
  // a save that would write one fails and keeps the file that is there.
  static constexpr size_t kMaxStoreBytes = 16u << 20;

  enum class AdRequest { LevelEnd, GameOverRetry, GameResume, SecondHomeVisit };
  // How the desktop answers an ad request: the reward (or, for an
  // interstitial, its normal close), a failure to load, a dismissal without
  // reward, no answer at all, or a failure to show.
  enum class AdAnswer { Reward, FailedToLoad, Dismissed, NoAnswer, FailedToShow };

  // Where an unreadable store is kept when the first save replaces it.
  static constexpr const char* kBadSuffix = ".bad";

  // Where the store's one-line reports go (without a line end); stderr when
  // empty.
  using Reporter = std::function<void(const std::string& line)>;

  // Loads `folder`/preferences.txt. A missing file is an empty store; a file
  // that cannot be read or parsed is reported once, reads give the defaults,
  // and the file is left as it is until the next successful save, which
  // first keeps it as preferences.txt.bad (the message names it).
  explicit DesktopActivity(std::string folder, Reporter reporter = {});

  void onLevelEnd() override;
  void onGameOverRetry() override;
  void onGameResume() override;
  void onSecondHomeVisit() override;
  std::string getAppVersionInJava() override;

  // Each setter that changes the store saves it at once, or at the end of the
  // open batch; a failed save is reported on stderr and keeps the value in
  // memory for this run. The store is replaced through a temporary file and
  // a rename; a link, FIFO or folder in its place is refused, not followed.
  void setStringPreference(const std::string& key, const std::string& value) override;
  void setIntPreference(const std::string& key, int value) override;
  void setFloatPreference(const std::string& key, float value) override;
  void setBooleanPreference(const std::string& key, bool value) override;
  std::string getStringPreference(const std::string& key) override;
  int getIntPreference(const std::string& key) override;
  float getFloatPreference(const std::string& key) override;
  bool getBooleanPreference(const std::string& key) override;
  void beginPreferenceBatch() override;
  void commitPreferenceBatch() override;

  // The text getAppVersionInJava returns; "1.0" until set.
  void setAppVersion(std::string version) { version_ = std::move(version); }

  // Where the answers to ad requests plug in: called after each request is
  // recorded. None by default (no answer comes back).
  void setAdRequestHandler(std::function<void(AdRequest)> handler) {
    adHandler_ = std::move(handler);
  }

  // The answer every later request gets; NoAnswer until set.
  void setAdAnswerPolicy(AdAnswer answer) { adAnswer_ = answer; }
  AdAnswer adAnswerPolicy() const { return adAnswer_; }

  // Delivers answers: called with the request and the policy's answer after
  // the request handler, inside the request call, unless the policy is
  // NoAnswer. The installer turns the answer into the native events; one that
  // must not re-enter the requesting screen defers them to the next frame.
  void setAdAnswerHandler(std::function<void(AdRequest, AdAnswer)> handler) {
    answerHandler_ = std::move(handler);
  }

  // The calls() kept: past this many the older half is dropped, so a long
  // session stays bounded.
  static constexpr size_t kMaxCalls = 4096;
  // Method names of the ad requests and version queries, in call order.
  const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  const std::string& storePath() const { return path_; }
  std::string badStorePath() const { return path_ + kBadSuffix; }
  // True when the file on disk could not be read at start and has not been
  // replaced by a good save since.
  bool storeUnreadable() const { return unreadable_; }

 private:
  using Value = std::variant<std::string, int, float, bool>;

  void load();
  void put(const std::string& key, Value value);
  bool save();
  void adRequest(const char* name, AdRequest request);
  void record(const char* call);
  void report(const std::string& line) const;

  std::string folder_;
  Reporter reporter_;
  std::string path_;
  std::map<std::string, Value> values_;
  std::vector<std::string> calls_;
  std::function<void(AdRequest)> adHandler_;
  std::function<void(AdRequest, AdAnswer)> answerHandler_;
  AdAnswer adAnswer_ = AdAnswer::NoAnswer;
  std::string version_ = "1.0";
  bool unreadable_ = false;
  int batchDepth_ = 0;
  bool batchDirty_ = false;   // a setter changed the store inside the open batch
  bool saveFailing_ = false;  // reported already; report again after a success
};

}  // namespace platform
