// The two streams through which a running class talks to its host: each is
// a replaceable callback with user data handed back on every call, so a
// host can capture a script's output or serve its input. The streams own
// nothing they are given. Single-threaded.
#pragma once

#include <cstddef>
#include <string>

class QX_InputStream {
 public:
  using ReadCallback = size_t (*)(void* userData, void* buffer, size_t size);

  QX_InputStream();
  virtual ~QX_InputStream() = default;

  void setOnReadRequest(ReadCallback callback, void* userData);
  // The read callback's count; the default reads nothing and answers 0.
  size_t read(void* buffer, size_t size);

 private:
  ReadCallback readCallback_;
  void* readUserData_ = nullptr;
};

class QX_OutputStream {
 public:
  using WriteCallback = size_t (*)(void* userData, const void* buffer, size_t size);
  using WriteTextCallback = size_t (*)(void* userData, const std::string& text);

  QX_OutputStream();
  virtual ~QX_OutputStream() = default;

  // Replaces the write callback and its user data.
  void setOnWriteRequest(WriteCallback callback, void* userData);
  // Replaces the write-text callback and its user data, so printed text can
  // be captured too.
  void setOnWriteTextRequest(WriteTextCallback callback, void* userData);

  size_t write(const void* buffer, size_t size);
  // Calls the write-text callback with its user data when that is set,
  // otherwise with the write user data.
  size_t writeString(const std::string& text);

 private:
  WriteCallback writeCallback_;
  void* writeUserData_ = nullptr;
  WriteTextCallback writeTextCallback_;
  void* writeTextUserData_ = nullptr;
};
