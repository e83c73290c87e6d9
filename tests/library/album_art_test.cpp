/*
 * Checks the album-art block of a package, in which up to seven numbered pictures follow two
 * 32-bit counts as length-prefixed records. Pictures are set by path on a manager, `>>` writes the
 * block into a FILE, and `loadMap` on a second manager indexes it so that `getAlbumArt` can fetch
 * pictures from the same open file. The other tests cover empty managers, failed writes, damaged
 * blocks and the picture size limit.
 */
#include "qxapi/library/album_art.h"

#include <gtest/gtest.h>

#include "library/library_test_util.h"

using namespace qxapi::library;
using library_test::at;
using library_test::le;

namespace {

class AlbumArtTest : public library_test::ScratchTest {
 protected:
  std::string block(QX_AlbumArtManager& m) {
    return library_test::written([&](FILE* f) { EXPECT_EQ(m >> f, 1); });
  }
  std::string picture(const std::string& name, size_t size) {
    std::string bytes(size, '\0');
    // Since 7 is odd, the pattern runs through all 256 byte values before repeating, NUL included;
    // the first bytes are 3, 10, 17.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    library_test::writeAll(path(name), bytes);
    return bytes;
  }
};

TEST_F(AlbumArtTest, EmptyBlockIs64Bytes) {
  QX_AlbumArtManager m;
  std::string expected = le<int32_t>(7) + le<int32_t>(7);
  // A record's length counts its own 8 bytes, so an empty picture is the bare value 8 and the
  // block is 4 + 4 + 7 * 8 = 64 bytes.
  for (int i = 0; i < 7; ++i) expected += le<int64_t>(8);
  EXPECT_EQ(block(m), expected);
  EXPECT_EQ(m.size(), 7);
}

TEST_F(AlbumArtTest, SetPictureNumbers) {
  QX_AlbumArtManager m;
  // The path is the same in each call, so the number decides the answer: 1 and 7 are the outermost
  // slots, 0 and 8 fall outside.
  EXPECT_EQ(m.setPicture("x", 0), 0);
  EXPECT_EQ(m.setPicture("x", 8), 0);
  EXPECT_EQ(m.setPicture("x", 1), 1);
  EXPECT_EQ(m.setPicture("x", 7), 1);
}

TEST_F(AlbumArtTest, PicturesUpToOneMebibyteRoundTrip) {
  const std::string big = picture("big.png", 1048576);
  const std::string tooBig = picture("huge.png", 1048577);
  const std::string small = picture("small.png", 5);
  QX_AlbumArtManager m;
  m.setPicture(path("big.png"), 1);
  m.setPicture(path("huge.png"), 2);
  m.setPicture(path("missing.png"), 3);
  m.setPicture(path("small.png"), 7);
  FILE* f = std::tmpfile();
  // The block starts at offset 4 instead of 0, so an index that took block positions for file
  // positions would fetch the wrong bytes.
  std::fwrite("HEAD", 1, 4, f);
  ASSERT_EQ(m >> f, 1);
  std::fwrite("TAIL", 1, 4, f);
  const long end = std::ftell(f);

  QX_AlbumArtManager r;
  std::fseek(f, 4, SEEK_SET);
  ASSERT_EQ(r.loadMap(f), 1);
  EXPECT_EQ(std::ftell(f), end - 4);  // just after the block
  EXPECT_EQ(r.size(), 7);
  EXPECT_EQ(r.max(), 7);

  // The index points into this file, so it stays open until the last picture is fetched.
  std::fseek(f, 2, SEEK_SET);
  QX_AlbumArt one = r.getAlbumArt(1);
  EXPECT_EQ(std::ftell(f), 2);  // position kept
  ASSERT_EQ(one.size(), 1048576);
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(std::string(one.getBuffer(), 1048576), big);
  QX_AlbumArt seven = r.getAlbumArt(7);
  EXPECT_EQ(std::string(seven.getBuffer(), 5), small);
  // An oversized picture (2), a missing file (3), an unset slot (4) and numbers out of range (0,
  // 8) look the same to the reader.
  for (int n : {0, 2, 3, 4, 8}) {
    QX_AlbumArt none = r.getAlbumArt(n);
    EXPECT_EQ(none.size(), 0) << n;
    EXPECT_TRUE(none.empty()) << n;
  }
  std::fclose(f);
}

TEST_F(AlbumArtTest, NoIndexGivesEmptyPicture) {
  QX_AlbumArtManager m;
  EXPECT_EQ(m.getAlbumArt(1).size(), 0);
  EXPECT_EQ(m.loadMap(nullptr), 0);
  EXPECT_EQ(m >> nullptr, 0);
  QX_AlbumArt a;
  EXPECT_EQ(a << nullptr, 0);
  EXPECT_TRUE(a.empty());
}

TEST_F(AlbumArtTest, WriterReportsAFailedWrite) {
  picture("p.bin", 4096);
  library_test::writeAll(path("target.bin"), "");
  for (int withPicture : {0, 1}) {
    QX_AlbumArtManager m;
    if (withPicture) {
      ASSERT_EQ(m.setPicture(path("p.bin"), 2), 1);
    }
    FILE* f = std::fopen(path("target.bin").c_str(), "rb");  // writes fail
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(m >> f, 0) << withPicture;
    std::fclose(f);
  }
}

TEST_F(AlbumArtTest, DamagedBlocksAreRefused) {
  std::string sevenEmpty;
  for (int i = 0; i < 7; ++i) sevenEmpty += le<int64_t>(8);
  struct Case {
    const char* what;
    std::string bytes;
  };
  // With a length that includes its own 8 bytes, 7 and -8 are impossible, and 100 runs past a file
  // of 16 bytes.
  const Case cases[] = {
      {"negative maximum", le<int32_t>(7) + le<int32_t>(-1)},
      {"maximum past the file", le<int32_t>(7) + le<int32_t>(1000) + sevenEmpty},
      {"length below 8", le<int32_t>(1) + le<int32_t>(1) + le<int64_t>(7)},
      {"negative length", le<int32_t>(1) + le<int32_t>(1) + le<int64_t>(-8)},
      {"length past the file", le<int32_t>(1) + le<int32_t>(1) + le<int64_t>(100)},
      {"cut count", le<int32_t>(1)},
  };
  for (const Case& c : cases) {
    FILE* f = std::tmpfile();
    std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
    std::rewind(f);
    QX_AlbumArtManager m;
    EXPECT_EQ(m.loadMap(f), 0) << c.what;
    std::fclose(f);
  }
  // The limit a caller gives counts too.
  FILE* f = std::tmpfile();
  std::string ok = le<int32_t>(7) + le<int32_t>(7) + sevenEmpty;
  std::fwrite(ok.data(), 1, ok.size(), f);
  std::rewind(f);
  QX_AlbumArtManager m;
  // The block fills 64 bytes from offset 0, so a limit of 63 cuts it by one byte and 64 just holds
  // it.
  EXPECT_EQ(m.loadMap(f, 63), 0);
  std::rewind(f);
  EXPECT_EQ(m.loadMap(f, 64), 1);
  std::fclose(f);
}

TEST_F(AlbumArtTest, ShortMaximumBlocksSetPicture) {
  std::string bytes = le<int32_t>(2) + le<int32_t>(2) + le<int64_t>(8) + le<int64_t>(8);
  FILE* f = std::tmpfile();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::rewind(f);
  QX_AlbumArtManager m;
  ASSERT_EQ(m.loadMap(f), 1);
  EXPECT_EQ(m.max(), 2);
  // Slot 1 lies within the loaded maximum of 2, yet it is refused: pictures can be set only while
  // the manager has its full seven slots.
  EXPECT_EQ(m.setPicture("x", 1), 0);
  std::fclose(f);
}

}  // namespace
