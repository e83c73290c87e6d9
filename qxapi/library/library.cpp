/*
 * Writes a content package in one forward pass and reads it back through a table near the file's
 * end. The order on disk is header node, filter node, id key, cover pictures, entry bytes, entry
 * table, count, state node, second key if signed, state offset and a closing word N. In create
 * mode the caller writes entry bytes to the package's own stream, and the file can be opened again
 * once close has added the table and trailer. Read mode checks the layout before accepting a file,
 * and its close may write the state again in place. Closing an open package ends in reset, which
 * puts empty nodes and new managers in place of the old ones.
 */
#include "qxapi/library/library.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/string_key.h"
#include "qxapi/guard/path_guard.h"
#include "qxapi/library/detail.h"

namespace qxapi::library {

namespace {

using certificate::QX_CertKey;

// Size of the random keys a package is made with.
constexpr int kKeyValues = 1024;
constexpr int kKeySigns = 64;
// An id of 4 bytes, then start and end of 8 bytes, without padding: 4 + 8 + 8 = 20.
constexpr int64_t kEntryRecordBytes = 20;
// The state offset and N, 8 bytes each; the N fillers between them are counted separately.
constexpr int64_t kTrailerBytes = 16;

// The position is the prestation level: attachManagers turns a level into its text and initRead
// turns the text back, so the order must match the enum.
const char* const kLevelTexts[] = {"LOW", "MEDIUM", "HIGH", "SUPER"};

using NodePtr = std::unique_ptr<QX_Node>;

bool usableGlobalKey() {
  const QX_CertKey* key = certificate::globalStringKey();
  return key && key->usable();
}

QX_Node* emptyElement(const char* name) {
  auto* node = new QX_Node(name);
  node->emptyElement = true;
  return node;
}

using detail::writeInt64;

bool readInt64At(FILE* f, int64_t offset, int64_t* v) { return detail::readAt(f, v, 8, offset); }

// A node written with the global string key; false on a write error (or no key).
bool writeNode(const QX_Node* node, FILE* f) {
  if (!usableGlobalKey()) return false;
  io::saveENode(node, f, nullptr);
  // The stream's error flag stays set, so one failed write also fails the nodes written after it.
  return !std::ferror(f);
}

// Bytes of a region parsed from memory instead of through the file: the
// header and state records are read in many small pieces.
constexpr int64_t kMemoryParseBytes = int64_t{16} << 10;

// Runs `parse` on the `span` bytes at `offset`: on a copy in memory when they
// fit in kMemoryParseBytes (or on their first kMemoryParseBytes, falling back
// to the file when that was not enough), else on the file. Answers the offset
// where parsing stopped, or -1 when it failed.
template <typename Parse>
int64_t parseRegion(FILE* file, int64_t offset, int64_t span, Parse parse) {
  if (span <= 0) return -1;
  // A span of 5000 is copied whole. Of a span of 1000000 just the first 16384 bytes are, and a
  // parse that fails there may simply have met the end of the copy.
  const int64_t copied = span < kMemoryParseBytes ? span : kMemoryParseBytes;
  std::vector<char> bytes(static_cast<size_t>(copied));
  if (fseeko(file, offset, SEEK_SET) != 0 ||
      std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    return -1;
  }
  if (FILE* m = fmemopen(bytes.data(), bytes.size(), "rb")) {
    const bool ok = parse(m);
    // The copy's position counts from its own start: a region at 5000 with 300 bytes used ends at
    // 5300.
    const int64_t end = ok ? offset + ftello(m) : -1;
    std::fclose(m);
    // With the whole region copied, a failure is final. Otherwise `parse` runs a second time, on
    // the file, so it must replace whatever its first run left in the captured variables.
    if (ok || copied == span) return end;
  }
  // This run is not held to `span`, so a caller with an upper bound has to test the returned end
  // itself.
  if (fseeko(file, offset, SEEK_SET) != 0 || !parse(file)) return -1;
  return ftello(file);
}

bool sameText(const std::string& a, const char* b) { return qxNamesMatch(a, b, false); }

}  // namespace

// The packed record puts start at byte 4 and end at byte 12, where an int64 may be unaligned, so
// the fields are copied out with memcpy. `i` is not checked and must be below the count.
QX_LibraryEntry QX_EntryTable::at(size_t i) const {
  const char* p = bytes_.get() + i * kRecordBytes;
  QX_LibraryEntry e{};
  std::memcpy(&e.id, p, 4);
  std::memcpy(&e.start, p + 4, 8);
  std::memcpy(&e.end, p + 12, 8);
  return e;
}

void QX_EntryTable::push_back(const QX_LibraryEntry& e) {
  if (count_ == capacity_) {
    // Room grows 64, 128, 256 and so on, which keeps the copying small compared with the number of
    // records added.
    const size_t grown = capacity_ ? capacity_ * 2 : 64;
    std::unique_ptr<char[]> bigger(new char[grown * kRecordBytes]);
    if (count_) std::memcpy(bigger.get(), bytes_.get(), count_ * kRecordBytes);
    bytes_ = std::move(bigger);
    capacity_ = grown;
  }
  char* p = bytes_.get() + count_ * kRecordBytes;
  std::memcpy(p, &e.id, 4);
  std::memcpy(p + 4, &e.start, 8);
  std::memcpy(p + 12, &e.end, 8);
  ++count_;
}

// Gives room for `n` records without keeping the old ones or filling the new, so the caller must
// write all of them before at() is used. A buffer that is already large enough stays and just the
// count changes.
char* QX_EntryTable::assign(size_t n) {
  if (n > capacity_ || !bytes_) {
    bytes_.reset(new char[n * kRecordBytes + 1]);
    capacity_ = n;
  }
  count_ = n;
  return bytes_.get();
}

QX_Library::QX_Library() { reset(); }

QX_Library::QX_Library(const std::string& path, LIBRARY_EXPLORE_MODE mode) : QX_Library() {
  init(path, mode, -1);
}

// Closes the stream without finishing it: a package being created gets its table and trailer from
// close, which must be called first.
QX_Library::~QX_Library() {
  if (file_) std::fclose(file_);
  freeParts();
}

// The pointers are nulled because getIdKey and getSecondKey take null to mean that no key has been
// made yet. account_ is not deleted here, as the package does not own it.
void QX_Library::freeParts() {
  delete library_;
  delete filter_;
  delete state_;
  delete idKey_;
  delete secondKey_;
  delete albumArt_;
  delete meter_;
  library_ = filter_ = state_ = nullptr;
  idKey_ = secondKey_ = nullptr;
  albumArt_ = nullptr;
  meter_ = nullptr;
}

// Leaves file_ alone, so callers close the stream and clear the pointer before they come here.
void QX_Library::reset() {
  freeParts();
  library_ = emptyElement("LIBRARY");
  filter_ = emptyElement("FILTER");
  state_ = emptyElement("STATE");
  albumArt_ = new QX_AlbumArtManager;
  meter_ = new QX_PrestationManager;
  marketing_.clear();
  account_ = nullptr;
  entries_.clear();
  entryCount_ = 0;
  openStart_ = 0;
  openEnd_ = -1;
  entryOpen_ = false;
  meteringAllowed_ = true;
  mode_ = LIBRARY_CREATE_MODE;
  versionName_ = "HYBRID_STREAMING";
  versionNumber_ = 2;
  initStringAttribute(library_, "VERSION_NAME", versionName_);
  initStringAttribute(library_, "VERSION_NUMBER", "2");
  readOnly_ = false;
  storeUsage_ = false;
  stateOffset_ = 0;
  fileLength_ = 0;
}

// Made on first use: a package that is only read takes its keys from the file.
QX_CertKey* QX_Library::getIdKey() {
  if (!idKey_) idKey_ = new QX_CertKey(kKeyValues, kKeySigns);
  return idKey_;
}

// For a signed package opened to read, initRead has already put the stored key here, so the
// rewrite in finishRead keeps that key instead of making a new one.
QX_CertKey* QX_Library::getSecondKey() {
  if (!secondKey_) secondKey_ = new QX_CertKey(kKeyValues, kKeySigns);
  return secondKey_;
}

bool QX_Library::isSigned() const {
  return sameText(library_->getAttribute("TYPE", false), "SIGNED");
}

int QX_Library::init(const std::string& path, LIBRARY_EXPLORE_MODE mode, int64_t userId) {
  // Finishes a package that is still open; its result is dropped. This must precede the assignment
  // of mode_, because close works by the old mode and then resets it.
  close();
  path_ = path;
  mode_ = mode;
  return mode == LIBRARY_CREATE_MODE ? initCreate() : initRead(userId);
}

// Opens nothing and ignores its arguments; the answer tells whether a file is already open.
int QX_Library::init(const std::string&, LIBRARY_EXPLORE_MODE, const workspace::QX_User&) {
  return file_ ? 1 : 0;
}

int QX_Library::initCreate() {
  // Without a key no header can be written: leave any file there untouched.
  if (!usableGlobalKey()) return 0;
  const std::string sys = guard::toSystemPath(path_);
  file_ = std::fopen(sys.c_str(), "wb");
  if (!file_) return 0;
  // Entries are written straight to this file through a buffer larger than
  // stdio's page, which keeps the system calls few.
  if (!writeBuffer_) writeBuffer_.reset(new char[kWriteBufferBytes]);
  // setvbuf has to come before any other operation on the stream, and the buffer must outlive it.
  // It is a member, and is used again for the next package.
  std::setvbuf(file_, writeBuffer_.get(), _IOFBF, kWriteBufferBytes);
  // Nothing flushes or seeks from here to close: the buffer then goes out on
  // multiples of its size from the start of the file, never splitting pages,
  // and after this one seek stdio answers ftello from the offset it keeps
  // (glibc drops it on a flush), so entry bounds cost no system call.
  bool ok = fseeko(file_, 0, SEEK_SET) == 0;
  // Fills in header attributes, so it has to run before library_ is written below.
  attachManagers();
  // initRead parses these parts in the same order, so a change here needs the same change there.
  ok = ok && writeNode(library_, file_) && writeNode(filter_, file_) &&
       (*getIdKey() >> file_) == 1 && (*albumArt_ >> file_) == 1 && !std::ferror(file_);
  if (ok) return 1;
  std::fclose(file_);
  file_ = nullptr;
  return 0;
}

// Parses the header from the front, then the trailer from the back, then the pictures, table and
// state between them. Each offset taken from the file is tested against bounds already established
// before it is used.
int QX_Library::initRead(int64_t userId) {
  const std::string sys = guard::toSystemPath(path_);
  // "r+b" allows finishRead to rewrite the state without truncating the file. When that is
  // refused, the package is opened for reading alone and close leaves it unchanged.
  file_ = std::fopen(sys.c_str(), "r+b");
  readOnly_ = false;
  if (!file_) {
    file_ = std::fopen(sys.c_str(), "rb");
    readOnly_ = file_ != nullptr;
  }
  if (!file_) return 0;

  // Every check on the layout is made before anything changes; a package that
  // fails one is refused with nothing written.
  bool ok = false;
  struct stat st {};
  // The trailer is located by counting back from the length, which needs a regular file.
  if (fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode)) {
    fileLength_ = st.st_size;
    NodePtr lib, filter;
    QX_CertKey idKey;
    const int64_t headerEnd = parseRegion(file_, 0, fileLength_, [&](FILE* f) {
      lib.reset(io::takeENode(f, nullptr));
      filter.reset(lib ? io::takeENode(f, nullptr) : nullptr);
      return filter && (idKey << f) == 1;
    });
    ok = headerEnd >= 0;
    if (ok) {
      delete library_;
      library_ = lib.release();
      delete filter_;
      filter_ = filter.release();
      delete idKey_;
      idKey_ = new QX_CertKey(idKey);
    }

    // Trailer: N in the last 8 bytes, the state offset 8 bytes before the N fillers.
    int64_t n = 0, offset = 0, offsetPos = 0;
    // The limit on N keeps offsetPos at headerEnd + 4 or later. With a length of 10000 and
    // headerEnd 4000, N may be at most 5980; N = 100 puts the offset field at 10000 - 100 - 16 =
    // 9884.
    ok = ok && fileLength_ - headerEnd >= kTrailerBytes + 4 &&
         readInt64At(file_, fileLength_ - 8, &n) && n >= 0 &&
         n <= fileLength_ - headerEnd - kTrailerBytes - 4;
    if (ok) offsetPos = fileLength_ - n - kTrailerBytes;
    // An offset equal to the file length is accepted as well and means that no state node is
    // stored; an empty one is made further down.
    ok = ok && readInt64At(file_, offsetPos, &offset) &&
         (offset == fileLength_ || (offset >= headerEnd + 4 && offset <= offsetPos));

    // Entry table: count x 20 bytes and the count just before the state node.
    int32_t count = 0;
    // Widened before multiplying, since 20 times an int32 count can pass the 32-bit range. With
    // offset 9000 and count 3, the table starts at 9000 - 4 - 60 = 8936.
    ok = ok && detail::readAt(file_, &count, 4, offset - 4) && count >= 0 &&
         int64_t{count} * kEntryRecordBytes <= offset - 4 - headerEnd;
    // Only a checked offset lies far enough inside the file for this to be exact.
    const int64_t tableStart = ok ? offset - 4 - int64_t{count} * kEntryRecordBytes : 0;

    if (ok) {
      versionName_ = library_->getAttribute("VERSION_NAME", false);
      versionNumber_ = detail::textToInt(library_->getAttribute("VERSION_NUMBER", false));
    }
    int64_t payloadStart = headerEnd;
    // Below version 2 no picture block is looked for and the payload area starts right after the
    // id key; a version text without a number reads as 0 and goes the same way. loadMap may not
    // pass the table, and leaves the file at the first payload byte.
    if (ok && versionNumber_ > 1) {
      ok = fseeko(file_, headerEnd, SEEK_SET) == 0 && albumArt_->loadMap(file_, tableStart) == 1;
      payloadStart = ok ? ftello(file_) : -1;
    }

    // One read of the whole table; every entry must lie in the payload area.
    const size_t tableRecords = static_cast<size_t>(ok ? count : 0);
    ok = ok && fseeko(file_, tableStart, SEEK_SET) == 0;
    if (ok) {
      // The records go straight into entries_ in their file layout, so push_back and this read
      // must agree on it.
      char* records = entries_.assign(tableRecords);
      ok = std::fread(records, 1, entries_.bytes(), file_) == entries_.bytes();
      bool inside = true;  // no early exit: the loop stays branch-free
      for (size_t i = 0; i < tableRecords; ++i) {
        int64_t start = 0, end = 0;
        std::memcpy(&start, records + i * QX_EntryTable::kRecordBytes + 4, 8);
        std::memcpy(&end, records + i * QX_EntryTable::kRecordBytes + 12, 8);
        // Equal start and end pass, as for an empty entry. With the table at 8936, one entry
        // ending at 8937 is enough to refuse the package.
        inside &= (payloadStart <= start) & (start <= end) & (end <= tableStart);
      }
      ok = ok && inside;
      entryCount_ = count;
    }

    if (ok && offset != fileLength_) {
      // The state node and the second key lie between the offset and its field.
      NodePtr state;
      QX_CertKey second;
      // isSigned looks at library_, which by now is the header of this file. Just signed packages
      // store a second key, so asking too early would misread the region.
      const bool signedPackage = isSigned();
      const int64_t end = parseRegion(file_, offset, offsetPos - offset, [&](FILE* f) {
        state.reset(io::takeENode(f, nullptr));
        return state && (!signedPackage || (second << f) == 1);
      });
      // Holds the parse to the region: the state and key may not run into the offset field that
      // follows them.
      ok = end >= 0 && end <= offsetPos;
      if (ok) {
        delete state_;
        state_ = state.release();
        if (signedPackage) {
          delete secondKey_;
          secondKey_ = new QX_CertKey(second);
        }
      }
    } else if (ok) {
      delete state_;
      state_ = emptyElement("STATE");
    }
    stateOffset_ = offset;
  }
  if (!ok) {
    std::fclose(file_);
    file_ = nullptr;
    // Also discards the header, keys and table already taken over from the refused file.
    reset();
    return 0;
  }

  marketing_.setAffiliateSettings(library_->getAttribute("MARKETING_MANAGER_SETTINGS", false));
  meteringAllowed_ = sameText(library_->getAttribute("PRESTATION_ALLOW", false), "TRUE");
  // finishRead stores totals just for a known user; opening with an id of 0 or below meters
  // without saving.
  storeUsage_ = meteringAllowed_ && userId > 0;
  if (meteringAllowed_) {
    const std::string level = library_->getAttribute("PRESTATION_LEVEL", false);
    // A missing or unknown level matches nothing, and the meter keeps the level it has.
    for (int i = 0; i < 4; ++i) {
      if (sameText(level, kLevelTexts[i])) meter_->setPrestationLevel(QX_PrestationLevel(i));
    }
    meter_->start();
    if (stateOffset_ != fileLength_ && userId > 0) {
      // Stored totals carry on for the owner who gathered them. If the state says owner 7 and the
      // package is opened by user 9, the totals start at 0 and 9 becomes the owner, which
      // setOwnerId also marks for writing at close.
      if (userId == detail::textToInt64(state_->getAttribute("OWNER_ID", false))) {
        meter_->setGlobalStreamingDelay(
            detail::textToInt64(state_->getAttribute("GLOBAL_STREAMING_DELAY", false)));
        meter_->setUnsavedStreamingDelay(
            detail::textToInt64(state_->getAttribute("UNSAVED_STREAMING_DELAY", false)));
        meter_->setLastComptabilityTimestamp(
            detail::textToInt64(state_->getAttribute("LAST_COMPTABILITY_DATE", false)));
        meter_->setUserId(userId);
      } else {
        meter_->setGlobalStreamingDelay(0);
        meter_->setUnsavedStreamingDelay(0);
        meter_->setLastComptabilityTimestamp(0);
        setOwnerId(std::to_string(userId));
      }
    }
  }
  return 1;
}

// Starts a new entry and ends the one before, so closeFile between entries is optional. The stream
// stays the package's: the caller must not close it and must leave it just after the last byte
// written, because that position becomes the entry's end.
FILE* QX_Library::openFile() {
  if (mode_ != LIBRARY_CREATE_MODE || !file_) return nullptr;
  // One position query per entry: the end of the last one is this one's start.
  openStart_ = entryOpen_ ? endEntry() : static_cast<int64_t>(ftello(file_));
  openEnd_ = -1;
  entryOpen_ = true;
  return file_;
}

LIB_FILE QX_Library::openFile(int id) {
  LIB_FILE window;
  if (mode_ != LIBRARY_READ_MODE || !file_) return window;
  const size_t known =
      std::min(entries_.size(), static_cast<size_t>(entryCount_ > 0 ? entryCount_ : 0));
  // Packages written here number their entries 1 to n in order.
  size_t found = known;
  // Id 5 is looked for at index 4 first. If another id stands there, the table is scanned and the
  // first match wins; `found` still equal to `known` means there is none.
  if (id >= 1 && static_cast<size_t>(id) <= known &&
      entries_.at(static_cast<size_t>(id) - 1).id == id) {
    found = static_cast<size_t>(id) - 1;
  } else {
    for (size_t i = 0; i < known; ++i) {
      if (entries_.at(i).id == id) {
        found = i;
        break;
      }
    }
  }
  if (found == known) return window;
  const QX_LibraryEntry e = entries_.at(found);
  // Moves the position shared by all windows of this package, so a window opened earlier has to
  // seek before it reads again.
  if (fseeko(file_, e.start, SEEK_SET) != 0) return window;
  window.setData(file_, e.start, e.end);
  return window;
}

// Does nothing without an open entry or outside create mode, so close can call it in either mode.
void QX_Library::closeFile() {
  if (!entryOpen_ || mode_ != LIBRARY_CREATE_MODE || !file_) return;
  endEntry();
}

// The entry runs from openStart_ to the current position: started at 5000 and now at 5300, it is
// recorded as 5000 to 5300. Ids count from 1 in the order of the records, which gives openFile its
// direct lookup.
int64_t QX_Library::endEntry() {
  const int64_t end = ftello(file_);
  entryCount_ += 1;
  entries_.push_back({entryCount_, openStart_, end});
  openStart_ = 0;
  openEnd_ = -1;
  entryOpen_ = false;
  return end;
}

// Copies the managers' settings into the nodes. The header attributes reach the file in
// initCreate, while the state ones wait for close and keep the values taken here.
void QX_Library::attachManagers() {
  initStringAttribute(library_, "MARKETING_MANAGER_SETTINGS",
                      marketing_.getAffiliatePartnersSettings());
  if (!meteringAllowed_) return;
  initStringAttribute(library_, "PRESTATION_ALLOW", "TRUE");
  const int level = meter_->getPrestationLevel();
  if (level >= 0 && level <= 3)
    initStringAttribute(library_, "PRESTATION_LEVEL", kLevelTexts[level]);
  initLongNumberAttribute(state_, "GLOBAL_STREAMING_DELAY", meter_->getGlobalStreamingDelay());
  initLongNumberAttribute(state_, "UNSAVED_STREAMING_DELAY", meter_->getUnsavedStreamingDelay());
  initLongNumberAttribute(state_, "LAST_COMPTABILITY_DATE", meter_->getLastComptabilityTimestamp());
}

int QX_Library::close() {
  // The last entry must be in the table before finishCreate writes it.
  closeFile();
  if (!file_) return 0;
  int ok = mode_ == LIBRARY_CREATE_MODE ? finishCreate() : finishRead();
  // fclose can fail on its own, and that turns an otherwise good finish into 0.
  if (std::fclose(file_) != 0) ok = 0;
  file_ = nullptr;
  reset();
  return ok;
}

int QX_Library::finishCreate() {
  // The table begins where the last entry ended. Its start is not stored: initRead works back to
  // it from the state offset and this count.
  const int32_t count = static_cast<int32_t>(entries_.size());
  if ((entries_.bytes() &&
       std::fwrite(entries_.data(), 1, entries_.bytes(), file_) != entries_.bytes()) ||
      std::fwrite(&count, 4, 1, file_) != 1) {
    return 0;
  }
  // The state node starts here. The offset goes out after the node, so that a reader can find it
  // from the end of the file.
  const int64_t offset = ftello(file_);
  initStringAttribute(state_, "HOST_SOURCE", "WINDOWS");
  // The closing 0 is N: a new package has no fillers between the offset field and the last word.
  bool ok = offset >= 0 && writeNode(state_, file_) &&
            (!isSigned() || (*getSecondKey() >> file_) == 1) && writeInt64(file_, offset) &&
            writeInt64(file_, 0) && std::fflush(file_) == 0;
  return ok ? 1 : 0;
}

int QX_Library::finishRead() {
  if (meteringAllowed_) {
    // Stopped before the totals are copied into the state below.
    meter_->stop();
    meter_->view();
    // An anonymous open has no owner whose totals it could replace.
    if (storeUsage_) {
      initLongNumberAttribute(state_, "GLOBAL_STREAMING_DELAY", meter_->getGlobalStreamingDelay());
      initLongNumberAttribute(state_, "UNSAVED_STREAMING_DELAY",
                              meter_->getUnsavedStreamingDelay());
      initLongNumberAttribute(state_, "LAST_COMPTABILITY_DATE",
                              meter_->getLastComptabilityTimestamp());
      stateChanged_ = true;
    }
  }
  // Nothing to save, or no way to save it, still counts as a good close.
  if (!stateChanged_ || readOnly_) return 1;
  if (!usableGlobalKey()) return 0;

  // Rewritten in place; the offset always lies at length - N - 16.
  int64_t n = 0, offset = 0;
  if (fseeko(file_, 0, SEEK_END) != 0) return 0;
  const int64_t length = ftello(file_);
  // The trailer decides where the file gets overwritten, so it is read and tested again before the
  // first write.
  if (length < kTrailerBytes || !readInt64At(file_, length - 8, &n) || n < 0 ||
      n > length - kTrailerBytes || !readInt64At(file_, length - n - kTrailerBytes, &offset) ||
      offset < 0 || offset > length) {
    return 0;
  }
  initStringAttribute(state_, "HOST_SOURCE", "WINDOWS");
  if (fseeko(file_, offset, SEEK_SET) != 0 || !writeNode(state_, file_) ||
      (isSigned() && (*getSecondKey() >> file_) != 1) || !writeInt64(file_, offset)) {
    return 0;
  }
  const int64_t here = ftello(file_);
  // The end is taken after the writes: a longer state may have extended the file, and `rest` is
  // then 0.
  if (here < 0 || fseeko(file_, 0, SEEK_END) != 0) return 0;
  const int64_t end = ftello(file_);
  const int64_t rest = end - here;
  bool ok;
  // The file is not shortened, so leftover bytes become fillers. If writing stopped at 9900 in a
  // file of 10000, rest is 100 and N = 92 goes into the last 8 bytes; the next open finds the
  // offset at 10000 - 92 - 16 = 9892, the field just written.
  if (rest >= 8) {
    ok = fseeko(file_, end - 8, SEEK_SET) == 0 && writeInt64(file_, rest - 8);
  } else {
    // Too few bytes are left to hold N, so it goes after them. Stopping at 9997 of 10000 gives N =
    // 3 and a new length of 10008, and 10008 - 3 - 16 = 9989 is again the offset field.
    ok = writeInt64(file_, rest);  // at the end: the file grows by 8
  }
  return ok && std::fflush(file_) == 0 ? 1 : 0;
}

// The header reaches the file inside initCreate, so values have to be set before init; a later
// call changes the node in memory but not the file. An init that first closes an open package
// resets them.
void QX_Library::setHeader(const char* name, const std::string& value) {
  if (mode_ == LIBRARY_CREATE_MODE) initStringAttribute(library_, name, value);
}

// A value outside the three texts is stored as UNREADABLE, which getType reads back as
// LIBRARY_UNREADABLE, as it does a missing one.
void QX_Library::setType(LIBRARY_TYPE type) {
  static const char* const kTexts[] = {"SIGNED", "UNSIGNED", "RETURNCODE"};
  setHeader("TYPE", type >= 0 && type <= 2 ? kTexts[type] : "UNREADABLE");
}
void QX_Library::setAffiliateValue(const std::string& v) { setHeader("AFFILIATE_VALUE", v); }
// A value that is neither of the two leaves the header as it is.
void QX_Library::setAffiliationType(AFFILIATION_TYPE type) {
  if (type == AFFILIATION_STATIC) setHeader("AFFILIATE_TYPE", "STATIC");
  if (type == AFFILIATION_DYNAMIC) setHeader("AFFILIATE_TYPE", "DYNAMIC");
}
void QX_Library::setValidatorLink(const std::string& v) { setHeader("VALIDATOR_LINK", v); }
void QX_Library::setPrice(const std::string& price, const std::string& currency) {
  setHeader("PRICE", price);
  setHeader("PRICE_DEVISE", currency);
}
void QX_Library::setCooperationTeam(const std::string& v) { setHeader("COOPERATION_TYPE", v); }
void QX_Library::setObjectId(const std::string& v) { setHeader("OBJECT_ID", v); }
void QX_Library::setPropertyTitle(const std::string& v) { setHeader("PROPERTY_TITLE", v); }
void QX_Library::setPropertyArtist(const std::string& v) { setHeader("PROPERTY_ARTIST", v); }
void QX_Library::setPropertyAlbum(const std::string& v) { setHeader("PROPERTY_ALBUM", v); }
void QX_Library::setPropertyStyle(const std::string& v) { setHeader("PROPERTY_STYLE", v); }
void QX_Library::setPropertyCompositor(const std::string& v) {
  setHeader("PROPERTY_COMPOSITOR", v);
}
void QX_Library::setPropertyPublisher(const std::string& v) { setHeader("PROPERTY_PUBLISHER", v); }
void QX_Library::setPropertyCopyright(const std::string& v) { setHeader("PROPERTY_COPYRIGHT", v); }
// Kept in the state node, which is written at close, so unlike the header values it can still be
// set after init.
void QX_Library::setAffiliateLink(const std::string& v) {
  if (mode_ == LIBRARY_CREATE_MODE) initStringAttribute(state_, "AFFILIATE_LINK", v);
}
// Has to come before init, where attachManagers reads the flag and writes it to the header.
void QX_Library::setPrestationAllow(bool allow) {
  if (mode_ == LIBRARY_CREATE_MODE) meteringAllowed_ = allow;
}
// Has no test on the mode. On a package opened for reading it changes the node in memory alone,
// since close rewrites the state and not the header.
void QX_Library::setMimeType(const std::string& v) {
  initStringAttribute(library_, "CONTENT_TYPE", v);
}
// Raising stateChanged_ makes finishRead rewrite the state even when there is no usage to store.
void QX_Library::setOwnerId(const std::string& v) {
  initStringAttribute(state_, "OWNER_ID", v);
  stateChanged_ = true;
}
// The package keeps a bare pointer that reset forgets without deleting, so the account stays the
// caller's to free. With metering off the call has no effect.
void QX_Library::setSubscriptionManager(QX_SubscriptionManager* account) {
  if (meteringAllowed_) account_ = account;
}

LIBRARY_TYPE QX_Library::getType() const {
  const std::string t = library_->getAttribute("TYPE", false);
  if (t == "SIGNED") return LIBRARY_SIGNED;
  if (t == "UNSIGNED") return LIBRARY_UNSIGNED;
  if (t == "RETURNCODE") return LIBRARY_RETURNCODE;
  return LIBRARY_UNREADABLE;
}
std::string QX_Library::getMimeType() const {
  return library_->getAttribute("CONTENT_TYPE", false);
}
std::string QX_Library::getPropertyTitle() const {
  return library_->getAttribute("PROPERTY_TITLE", false);
}
std::string QX_Library::getPropertyArtist() const {
  return library_->getAttribute("PROPERTY_ARTIST", false);
}
std::string QX_Library::getPropertyAlbum() const {
  return library_->getAttribute("PROPERTY_ALBUM", false);
}
std::string QX_Library::getPropertyStyle() const {
  return library_->getAttribute("PROPERTY_STYLE", false);
}
std::string QX_Library::getPropertyCompositor() const {
  return library_->getAttribute("PROPERTY_COMPOSITOR", false);
}
std::string QX_Library::getPropertyPublisher() const {
  return library_->getAttribute("PROPERTY_PUBLISHER", false);
}
std::string QX_Library::getPropertyCopyright() const {
  return library_->getAttribute("PROPERTY_COPYRIGHT", false);
}
std::string QX_Library::getAffiliationValue() const {
  return library_->getAttribute("AFFILIATE_VALUE", false);
}
// Any text other than STATIC, a missing one included, counts as dynamic.
AFFILIATION_TYPE QX_Library::getAffiliationType() const {
  return sameText(library_->getAttribute("AFFILIATE_TYPE", false), "STATIC") ? AFFILIATION_STATIC
                                                                             : AFFILIATION_DYNAMIC;
}
std::string QX_Library::getValidatorLink() const {
  return library_->getAttribute("VALIDATOR_LINK", false);
}
std::string QX_Library::getPrice() const { return library_->getAttribute("PRICE", false); }
std::string QX_Library::getPriceDevise() const {
  return library_->getAttribute("PRICE_DEVISE", false);
}
std::string QX_Library::getCooperationTeam() const {
  return library_->getAttribute("COOPERATION_TYPE", false);
}
std::string QX_Library::getObjectId() const { return library_->getAttribute("OBJECT_ID", false); }
std::string QX_Library::getAffiliateLink() const {
  return state_->getAttribute("AFFILIATE_LINK", false);
}

// 1 when the five children were made, 0 when the filter already has some, which then stay as they
// are. To reach the file it must run before init, since initCreate writes the filter.
int QX_Library::initializeFilter() {
  if (!filter_) filter_ = emptyElement("FILTER");
  if (!filter_->children.empty()) return 0;
  for (const char* name : {"VIGILENCE", "AGE", "SPACE", "TIME", "BOX"}) {
    filter_->children.push_back(emptyElement(name));
  }
  // The node was made as an empty element, so both flags have to change along with its children.
  filter_->emptyElement = false;
  filter_->hasChildren = true;
  return 1;
}

bool QX_Library::isFilterInitialized() const { return filter_ && !filter_->children.empty(); }

namespace {
// A null filter gives null instead of a call through it.
QX_Node* findIn(const QX_Node* filter, const char* name) {
  return filter ? filter->getChildNode(name, false, false) : nullptr;
}
}  // namespace

QX_Node* QX_Library::getVigilenceFilterNode() const { return findIn(filter_, "VIGILENCE"); }
QX_Node* QX_Library::getAgeFilterNode() const { return findIn(filter_, "AGE"); }
QX_Node* QX_Library::getSpaceFilterNode() const { return findIn(filter_, "SPACE"); }
QX_Node* QX_Library::getTimeFilterNode() const { return findIn(filter_, "TIME"); }
QX_Node* QX_Library::getBoxFilterNode() const { return findIn(filter_, "BOX"); }

}  // namespace qxapi::library
