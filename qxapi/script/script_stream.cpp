/*
 * Passes a script's reads and writes to replaceable callbacks, which start out reading nothing and
 * writing to standard output. Plain and text output have separate callbacks, so replacing one
 * leaves the other as it was. With a null callback a call answers 0.
 */
#include "qxapi/script/script_stream.h"

#include <cstdio>

namespace {

size_t readNothing(void*, void*, size_t) { return 0; }

size_t writeToStdout(void*, const void* buffer, size_t size) {
  return std::fwrite(buffer, size, 1, stdout);
}

size_t writeTextToStdout(void*, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

QX_InputStream::QX_InputStream() : readCallback_(readNothing) {}

void QX_InputStream::setOnReadRequest(ReadCallback callback, void* userData) {
  readCallback_ = callback;
  readUserData_ = userData;
}

size_t QX_InputStream::read(void* buffer, size_t size) {
  return readCallback_ != nullptr ? readCallback_(readUserData_, buffer, size) : 0;
}

QX_OutputStream::QX_OutputStream()
    : writeCallback_(writeToStdout), writeTextCallback_(writeTextToStdout) {}

void QX_OutputStream::setOnWriteRequest(WriteCallback callback, void* userData) {
  writeCallback_ = callback;
  writeUserData_ = userData;
}

void QX_OutputStream::setOnWriteTextRequest(WriteTextCallback callback, void* userData) {
  writeTextCallback_ = callback;
  writeTextUserData_ = userData;
}

size_t QX_OutputStream::write(const void* buffer, size_t size) {
  return writeCallback_ != nullptr ? writeCallback_(writeUserData_, buffer, size) : 0;
}

size_t QX_OutputStream::writeString(const std::string& text) {
  if (writeTextCallback_ == nullptr) return 0;
  // Text falls back to the write user data, so a host can set that once for both callbacks; a null
  // given for text counts as not set.
  return writeTextCallback_(writeTextUserData_ != nullptr ? writeTextUserData_ : writeUserData_,
                            text);
}
