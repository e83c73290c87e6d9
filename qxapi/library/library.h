// The content package file: header nodes (LIBRARY, FILTER), an id key, the
// album-art block, entries written one after another, the entry table, the
// state node with per-owner usage values, an optional second key and a
// trailer that finds the state node from the end of the file.
// QX_Library owns its nodes, keys, managers and the open package file; it
// only points to the account record. Single-threaded.
//
// Layout (little-endian, no padding):
//   LIBRARY ENode | FILTER ENode | id key block | album-art block (version > 1)
//   | entry payloads | table: count x {int32 id, int64 start, int64 end}, int32 count
//   | state ENode | second key block (TYPE "SIGNED", any case)
//   | trailer: int64 state offset, N filler bytes, int64 N
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/library/album_art.h"
#include "qxapi/library/lib_file.h"
#include "qxapi/library/network_marketing.h"
#include "qxapi/library/prestation_manager.h"
#include "qxapi/library/subscription_manager.h"

namespace qxapi::workspace {
class QX_User;
}

namespace qxapi::library {

// Stdio buffer of a package being created.
constexpr size_t kWriteBufferBytes = size_t{256} << 10;

enum LIBRARY_EXPLORE_MODE : int32_t {
  LIBRARY_READ_MODE = 0,
  LIBRARY_CREATE_MODE = 1,
};

enum LIBRARY_TYPE : int32_t {
  LIBRARY_SIGNED = 0,
  LIBRARY_UNSIGNED = 1,
  LIBRARY_RETURNCODE = 2,
  LIBRARY_UNREADABLE = 3,
};

enum AFFILIATION_TYPE : int32_t {
  AFFILIATION_STATIC = 0,
  AFFILIATION_DYNAMIC = 1,
};

struct QX_LibraryEntry {
  int32_t id;
  int64_t start;
  int64_t end;  // [start, end) in the package file
};

// The entry table in its stored form, 20-byte records {int32 id, int64 start,
// int64 end}, so that an open reads it with one fread and copies nothing.
class QX_EntryTable {
 public:
  static constexpr size_t kRecordBytes = 20;

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  QX_LibraryEntry at(size_t i) const;  // i below size()
  QX_LibraryEntry back() const { return at(count_ - 1); }
  void push_back(const QX_LibraryEntry& e);
  void clear() { count_ = 0; }
  // Makes room for exactly `n` records left for the caller to fill.
  char* assign(size_t n);
  const char* data() const { return bytes_.get(); }
  size_t bytes() const { return count_ * kRecordBytes; }

 private:
  std::unique_ptr<char[]> bytes_;
  size_t count_ = 0;
  size_t capacity_ = 0;  // records
};

class QX_Library {
 public:
  QX_Library();
  // The constructor's state, then init(path, mode, -1).
  QX_Library(const std::string& path, LIBRARY_EXPLORE_MODE mode);
  // Closes the file without writing: a package being created needs close().
  ~QX_Library();
  QX_Library(const QX_Library&) = delete;
  QX_Library& operator=(const QX_Library&) = delete;

  // Creates a package (header, id key, album art written now, into the
  // file's buffer) or opens one. A package the caller may not update is
  // opened read-only and its close writes nothing. 1 when the file is open
  // afterwards; 0 when it cannot be created, or when it is damaged (nothing
  // is written then). A header the device refuses is reported by close().
  int init(const std::string& path, LIBRARY_EXPLORE_MODE mode, int64_t userId);
  // Ignores the user: 1 when a package file is open, else 0.
  int init(const std::string& path, LIBRARY_EXPLORE_MODE mode, const workspace::QX_User& user);

  // Create mode: ends any open entry, starts a new one at the file position
  // and returns the package's file for the caller to write to; null otherwise.
  FILE* openFile();
  // Create mode: ends the entry being written.
  void closeFile();
  // Read mode: the window over entry `id`, positioned at its start; the empty
  // window (position kept) for an unknown id, in create mode or with no file.
  LIB_FILE openFile(int id);

  int64_t size() const { return static_cast<int64_t>(entries_.size()); }
  int64_t length() const { return size(); }
  const QX_EntryTable& getEntries() const { return entries_; }

  // Copies the managers' settings and usage values into the header nodes.
  void attachManagers();
  // Finishes the package and returns to the constructed state. 0 when no
  // package is open or a write, flush or close failed, else 1.
  int close();

  // Header setters: create mode only.
  void setType(LIBRARY_TYPE type);
  void setAffiliateValue(const std::string& v);
  void setAffiliationType(AFFILIATION_TYPE type);
  void setValidatorLink(const std::string& v);
  void setPrice(const std::string& price, const std::string& currency);
  void setCooperationTeam(const std::string& v);
  void setObjectId(const std::string& v);
  void setPropertyTitle(const std::string& v);
  void setPropertyArtist(const std::string& v);
  void setPropertyAlbum(const std::string& v);
  void setPropertyStyle(const std::string& v);
  void setPropertyCompositor(const std::string& v);
  void setPropertyPublisher(const std::string& v);
  void setPropertyCopyright(const std::string& v);
  void setAffiliateLink(const std::string& v);
  void setPrestationAllow(bool allow);
  // Any mode; setOwnerId also marks the state node for rewriting.
  void setMimeType(const std::string& v);
  void setOwnerId(const std::string& v);
  // Stored only while metering is allowed; not owned.
  void setSubscriptionManager(QX_SubscriptionManager* account);

  // Exact, case-sensitive: "SIGNED" 0, "UNSIGNED" 1, "RETURNCODE" 2, else 3.
  LIBRARY_TYPE getType() const;
  std::string getMimeType() const;
  std::string getPropertyTitle() const;
  std::string getPropertyArtist() const;
  std::string getPropertyAlbum() const;
  std::string getPropertyStyle() const;
  std::string getPropertyCompositor() const;
  std::string getPropertyPublisher() const;
  std::string getPropertyCopyright() const;
  std::string getAffiliationValue() const;
  AFFILIATION_TYPE getAffiliationType() const;
  std::string getValidatorLink() const;
  std::string getPrice() const;
  std::string getPriceDevise() const;
  std::string getCooperationTeam() const;
  std::string getObjectId() const;
  std::string getAffiliateLink() const;
  bool getPrestationAllow() const { return meteringAllowed_; }
  marketing_utils::QX_NetworkMarketingManager* getNetworkMarketingManager() { return &marketing_; }
  QX_AlbumArtManager* getAlbumArtManager() { return albumArt_; }
  QX_PrestationManager* getPrestationManager() { return meter_; }
  QX_SubscriptionManager* getSubscriptionManager() { return account_; }

  // FILTER: five empty targeting elements, added once.
  int initializeFilter();
  bool isFilterInitialized() const;
  QX_Node* getVigilenceFilterNode() const;
  QX_Node* getAgeFilterNode() const;
  QX_Node* getSpaceFilterNode() const;
  QX_Node* getTimeFilterNode() const;
  QX_Node* getBoxFilterNode() const;
  QX_Node* getFilterNode() const { return filter_; }
  QX_Node* getLibraryNode() const { return library_; }
  QX_Node* getStateNode() const { return state_; }

  const std::string& getPath() const { return path_; }
  const std::string& getVersionName() const { return versionName_; }
  int32_t getVersionNumber() const { return versionNumber_; }
  LIBRARY_EXPLORE_MODE getMode() const { return mode_; }
  bool isReadOnly() const { return readOnly_; }
  // The keys; a fresh random one is made when the package has none yet.
  certificate::QX_CertKey* getIdKey();
  certificate::QX_CertKey* getSecondKey();

 private:
  // The constructed state: fresh nodes, keys and managers, no file.
  void reset();
  void freeParts();
  int initCreate();
  int initRead(int64_t userId);
  int finishCreate();
  int finishRead();
  bool isSigned() const;
  int64_t endEntry();  // records the open entry; returns its end
  void setHeader(const char* name, const std::string& value);  // create mode only

  std::string path_;
  std::string versionName_;
  QX_Node* library_ = nullptr;
  QX_Node* filter_ = nullptr;
  QX_Node* state_ = nullptr;
  QX_EntryTable entries_;
  int32_t entryCount_ = 0;
  int32_t versionNumber_ = 2;
  FILE* file_ = nullptr;
  int64_t openStart_ = 0;
  int64_t openEnd_ = -1;
  bool entryOpen_ = false;
  bool stateChanged_ = false;  // survives close: every later read-mode close rewrites
  bool meteringAllowed_ = true;
  LIBRARY_EXPLORE_MODE mode_ = LIBRARY_CREATE_MODE;
  certificate::QX_CertKey* idKey_ = nullptr;
  certificate::QX_CertKey* secondKey_ = nullptr;
  marketing_utils::QX_NetworkMarketingManager marketing_;
  QX_AlbumArtManager* albumArt_ = nullptr;
  QX_PrestationManager* meter_ = nullptr;
  QX_SubscriptionManager* account_ = nullptr;

  bool readOnly_ = false;                // update was refused: close writes nothing
  bool storeUsage_ = false;              // metered open by a positive user
  int64_t stateOffset_ = 0;              // read mode: where the state node lies
  int64_t fileLength_ = 0;               // read mode: length at open
  std::unique_ptr<char[]> writeBuffer_;  // create mode: outlives the file it buffers
};

}  // namespace qxapi::library
