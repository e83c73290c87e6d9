/*
 * Checks how the input and output streams hand reads, writes and texts to plain function
 * callbacks, and what they do when none is set. The capturing callbacks get a Sink through their
 * user pointer and record into it, so a test can tell which callback ran and with whose data.
 * Output that falls back to stdout is checked through gtest's capture.
 */
#include "qxapi/script/script_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Sink {
  std::string bytes;
  std::string texts;
  size_t calls = 0;
  // Starts at a value that no test writes, so a later 0 proves the callback really ran with size
  // zero.
  size_t lastSize = 99;
};

size_t captureWrite(void* user, const void* buffer, size_t size) {
  auto* sink = static_cast<Sink*>(user);
  ++sink->calls;
  sink->lastSize = size;
  sink->bytes.append(static_cast<const char*>(buffer), size);
  return size;
}

size_t captureText(void* user, const std::string& text) {
  static_cast<Sink*>(user)->texts += text;
  return text.size();
}

TEST(ScriptStreams, InputDefaultReadsNothing) {
  QX_InputStream in;
  char buf[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(in.read(buf, sizeof buf), 0u);
  EXPECT_EQ(buf[0], 'x');
  // The callback fetches its byte through the user pointer at read time, so the 'q' stored in
  // buf[3] after registration is what arrives in buf[0].
  in.setOnReadRequest(
      [](void* user, void* buffer, size_t size) -> size_t {
        static_cast<char*>(buffer)[0] = *static_cast<char*>(user);
        return size > 0 ? 1 : 0;
      },
      buf + 3);
  buf[3] = 'q';
  EXPECT_EQ(in.read(buf, 2), 1u);
  EXPECT_EQ(buf[0], 'q');
}

TEST(ScriptStreams, WriteCallbackCapturesBytesEvenOfSizeZero) {
  QX_OutputStream out;
  Sink sink;
  out.setOnWriteRequest(captureWrite, &sink);
  EXPECT_EQ(out.write("abc", 3), 3u);
  EXPECT_EQ(out.write("", 0), 0u);
  EXPECT_EQ(sink.bytes, "abc");
  EXPECT_EQ(sink.calls, 2u);
  EXPECT_EQ(sink.lastSize, 0u);
}

TEST(ScriptStreams, TextsGoToTheTextCallbackWithTheRightUserData) {
  // The write user data reaches the (default) text callback when the text
  // user data is unset: capture stdout to see that it still prints there.
  QX_OutputStream out;
  Sink writeSink;
  out.setOnWriteRequest(captureWrite, &writeSink);
  testing::internal::CaptureStdout();
  out.writeString("to stdout");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "to stdout");

  Sink textSink;
  out.setOnWriteTextRequest(captureText, &textSink);
  out.writeString("a");
  out.writeString("b");
  EXPECT_EQ(textSink.texts, "ab");
  EXPECT_EQ(writeSink.bytes, "");

  // Without text user data the write user data is handed over.
  QX_OutputStream shared;
  Sink both;
  shared.setOnWriteRequest(captureWrite, &both);
  shared.setOnWriteTextRequest(captureText, nullptr);
  shared.writeString("c");
  EXPECT_EQ(both.texts, "c");
}

TEST(ScriptStreams, DefaultWriteGoesToStandardOutput) {
  QX_OutputStream out;
  testing::internal::CaptureStdout();
  // The expected result is 1 although both bytes reach stdout, so the default write's result is
  // not a byte count.
  EXPECT_EQ(out.write("xy", 2), 1u);
  out.writeString("z\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "xyz\n");
}

}  // namespace
