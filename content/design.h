// The look of a quiz application (its design descriptor), read from "Assets/Design.xml":
// image names (relative to the package's "Assets" folder) that re-skin the
// screens; an empty name keeps the layout's own picture. The application
// owns the record; a record owns its nested chapter records. Loaded once on
// the engine thread, then read by every screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace LorvaneRuntime {

// Element "Gamifigation". A name that would leave the "Assets" folder is treated as absent.
class LorvaneDesignGamification {
 public:
  LorvaneDesignGamification() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string hudCoins;
  std::string hudHeartFull;
  std::string hudKeyGreen;
  std::string hudGemBlue;
  std::string hudKeyBlue;
  std::string hudKeyRed;
};

// Element "Loading". A name that would leave the "Assets" folder is treated as absent.
class LorvaneDesignLoading {
 public:
  LorvaneDesignLoading() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string loadingTexturePlist;
  std::string loadingTexture;
};

// Element "Parallax". A name that would leave the "Assets" folder is treated as absent.
class LorvaneDesignParallax {
 public:
  LorvaneDesignParallax() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string frame_0;
  std::string frame_1;
  std::string frame_2;
  std::string frame_3;
  std::string frame_4;
  std::string frame_5;
  std::string frame_6;
  std::string frame_7;
  std::string frame_8;
  std::string frame_9;
  std::string frame_10;
  std::string direction;
};

// Element "ProgressionManagement". A name that would leave the "Assets" folder is treated as
// absent.
class LorvaneDesignProgressionManagement {
 public:
  LorvaneDesignProgressionManagement() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string flagBlue2;
};

// Element "Wobbit". A name that would leave the "Assets" folder is treated as absent.
class LorvaneDesignWobbit {
 public:
  LorvaneDesignWobbit() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string falseWithRedBlur;
  std::string wobbit;
  std::string wobbitWaiting;
  std::string rightImage;
  std::string wobbitIcon;
  std::string wobbitCotation;
  std::string rightWithBlueBlur;
  std::string wobbitIconLittle;
};

// Element "Sprites". A name that would leave the "Assets" folder is treated as absent.
class LorvaneDesignSprites {
 public:
  LorvaneDesignSprites() = default;
  void Load(tinyxml2::XMLElement* element);

  std::string button;
  std::string menuButtonDisabled;
  std::string menuButtonPressed;
  std::string HUDNext;
  std::string muteIcon;
  std::string nextButton;
  std::string nextDesabled;
  std::string nextPressed;
  std::string LVSliderBack;
  std::string pause;
  std::string twitterBird;
  std::string pausePressed;
  std::string twitterBirdDisabled;
  std::string playRewardedAdd;
  std::string twitterBirdPressed;
  std::string playVideo;
  std::string bonus;
  std::string previewButton;
  std::string buttonDefault;
  std::string previewButtonDisabled;
  std::string buttonDefaultFocus;
  std::string previewButtonPressed;
  std::string buttonDefaultFocusEffect;
  std::string questionBoard;
  std::string buttonDefaultPressed;
  std::string reloadButton;
  std::string candyBullBleu;
  std::string reloadButtonDisabled;
  std::string candyBullJaune;
  std::string reloadButtonPressed;
  std::string candyBullRouge;
  std::string right;
  std::string closeApp;
  std::string rightDisabled;
  std::string closeAppDesabled;
  std::string rightPressed;
  std::string closeAppPressed;
  std::string settings;
  std::string defaultLock32x32;
  std::string settingsPressed;
  std::string facebookIcon;
  std::string soundIcon;
  std::string facebookIconDisabled;
  std::string squaredButton;
  std::string facebookIconPressed;
  std::string squaredButtonDesabled;
  std::string favicon;
  std::string squaredButtonFocus;
  std::string filledStar;
  std::string squaredButtonFocusEffect;
  std::string gameEnd;
  std::string squaredButtonPressed;
  std::string greatBoard;
  std::string startButton;
  std::string imageTemplateWide;
  std::string startButtonDisabled;
  std::string moGamePlayIcon;
  std::string startButtonPressed;
  std::string left;
  std::string systemClock;
  std::string leftDesabled;
  std::string titleBoard;
  std::string leftPressed;
  std::string unfilledStar;
  std::string life;
  std::string unlockLevelBackground;
  std::string life3;
  std::string videoAdLittle;
  std::string littleFilledStar;
  std::string websiteIcon;
  std::string littleUnfilledStar;
  std::string websiteIconDisabled;
  std::string menuButton;
  std::string websiteIconPressed;
};

class LorvaneDesign {
 public:
  // Nested "Chapter" elements deeper than this are skipped.
  static constexpr int kMaxChapterDepth = 32;

  LorvaneDesign() = default;
  virtual ~LorvaneDesign();
  LorvaneDesign(const LorvaneDesign&) = delete;
  LorvaneDesign& operator=(const LorvaneDesign&) = delete;

  // Parses `size` bytes of `buffer` (no terminating zero needed) and fills
  // the record. A buffer that does not parse or holds no element changes
  // nothing.
  void Load(const char* buffer, size_t size);
  // Reads "versionCode", "version", "id", "developerName", "developerCopyright".
  void LoadNodeAttributes(tinyxml2::XMLElement* root);
  void LoadNodeContent(tinyxml2::XMLElement* root);

  int32_t id = 0;
  int32_t versionCode = 0;
  std::string version;
  std::string developerName;
  std::string developerCopyright;
  LorvaneDesignGamification gamification;
  LorvaneDesignLoading loading;
  LorvaneDesignParallax parallax;
  LorvaneDesignProgressionManagement progressionManagement;
  LorvaneDesignWobbit wobbit;
  LorvaneDesignSprites sprites;
  std::vector<LorvaneDesign*> chapters;  // owned

 private:
  void loadContent(tinyxml2::XMLElement* root, int depth);
};

}  // namespace LorvaneRuntime
