#include "platform/engine/xml_parse.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>

#include "engine_fixture.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/sprite_frame_cache.h"

namespace {

using engine::kMaxAttributesPerElement;

// crowdedElementLine, after checking that each scan it may choose (the
// default one and, where the processor has it, the AVX2 one) gives the same
// answer as the one it chose.
int crowdedElementLine(const char* data, size_t size, size_t limit = kMaxAttributesPerElement) {
  const int line = engine::crowdedElementLine(data, size, limit);
  EXPECT_EQ(engine::detail::crowdedElementLineDefault(data, size, limit), line)
      << std::string(data, std::min<size_t>(size, 200));
  const int avx2 = engine::detail::crowdedElementLineAvx2(data, size, limit);
  if (avx2 >= 0) {
    EXPECT_EQ(avx2, line) << std::string(data, std::min<size_t>(size, 200));
  }
  return line;
}

// `count` distinct attributes: a1="" a2="" ...
std::string attributes(size_t count) {
  std::string out;
  out.reserve(count * 9);
  for (size_t i = 0; i < count; ++i) out += " a" + std::to_string(i) + "=\"\"";
  return out;
}

// Only '=' in start tags, outside quoted values, counts; the limit is 2.
TEST(CrowdedElements, OnlyAttributesOfStartTagsCount) {
  struct Case {
    const char* text;
    int line;
  };
  const Case kCases[] = {
      {"<a x='1' y='2'/>", 0},
      {"<a x='1' y='2' z='3'/>", 1},
      {"<a x=\"=\" y='a=b=c>'/>", 0},          // '=' and '>' inside values
      {"<a x='1' y='2'>t=u=v=w</a>", 0},       // text
      {"<!-- <b x='' y='' z=''> --><a/>", 0},  // comment
      {"<a><![CDATA[<b x='' y='' z=''>]]></a>", 0},
      {"<?xml version='1.0' encoding='utf-8' standalone='yes'?><a/>", 0},
      {"<!DOCTYPE a x='' y='' z=''><a/>", 0},
      {"<a>\n<b x='1'\n y='2'/>\n<c x='' y=''\nz=''/></a>", 4},  // the tag's first line
      {"<a x='1' y='2' z='3", 1},  // cut inside a value: still counted
      {"<a x='1\n\n' y='2'/>\n<b x='' y='' z=''/>", 4},
      {"", 0},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(crowdedElementLine(c.text, std::strlen(c.text), 2), c.line) << c.text;
}

// At the real limit, wherever the text falls against the scan's 64-byte
// blocks: the same answer for every shift.
TEST(CrowdedElements, TheLimitHoldsAtEveryOffset) {
  const std::string past = attributes(kMaxAttributesPerElement + 1);
  const std::string at = attributes(kMaxAttributesPerElement);
  std::string single = past;
  for (char& c : single) c = c == '"' ? '\'' : c;
  const std::string equalsText(3000, '=');
  struct Case {
    std::string text;
    int line;
  };
  const Case kCases[] = {
      {"<a" + past + "/>", 1},
      {"<a" + at + "/>", 0},
      {"<a" + single + "/>", 1},
      {"<a x=\">'\"" + past + ">", 1},  // '>' and a single quote in a value
      {"<a x='\"'" + attributes(kMaxAttributesPerElement - 1) + ">", 0},
      {"<a>\n<!--<b" + past + "/>--><c" + at + "/></a>", 0},
      {"<a>" + equalsText + "</a>", 0},
      {"<a x=\"" + equalsText + "\"/>", 0},  // '=' in a value
      {"<a>\n<b" + at + "/><c" + at + "/>\n<d" + past + "/></a>", 3},
      {"<a><![CDATA[<b" + past + "]]></a>", 0},
  };
  for (size_t n = 0; n < std::size(kCases); ++n) {
    for (size_t shift = 0; shift < 64; ++shift) {
      const std::string text = std::string(shift, ' ') + kCases[n].text;
      ASSERT_EQ(crowdedElementLine(text.data(), text.size()), kCases[n].line)
          << "case " << n << ", shift " << shift;
    }
  }
}

// Random documents as tinyxml2 reads them: values holding '>', '=' and the
// other quote, text holding quotes, comments and CDATA holding tags, lines
// inside tags, tags across the scan's blocks.
class RandomDocument {
 public:
  explicit RandomDocument(unsigned seed) : rng_(seed) {}
  std::string make(int maxAttributes) {
    std::string out(rng_() % 70, ' ');
    element(&out, 0, maxAttributes);
    return out;
  }

 private:
  void element(std::string* out, int depth, int maxAttributes) {
    static const char* const kValueParts[] = {"", "x", ">", "=", "'", "\"", "a=b", "  "};
    *out += "<e";
    const int count = static_cast<int>(rng_() % static_cast<unsigned>(maxAttributes + 1));
    for (int i = 0; i < count; ++i) {
      const char quote = rng_() % 4 == 0 ? '\'' : '"';
      std::string value;
      for (unsigned n = rng_() % 3; n > 0; --n) {
        for (const char* c = kValueParts[rng_() % std::size(kValueParts)]; *c; ++c) {
          if (*c != quote) value += *c;
        }
      }
      *out += " a" + std::to_string(i) + "=" + quote + value + quote;
      if (rng_() % 5 == 0) *out += "\n";
    }
    if (depth > 3 || rng_() % 3 == 0) {
      *out += "/>";
      return;
    }
    *out += ">";
    for (unsigned kids = rng_() % 4; kids > 0; --kids) {
      switch (rng_() % 5) {
        case 0: *out += "text \"q\" a=b > c"; break;
        case 1: *out += "<!-- <x a='' b='' c=''> -->"; break;
        case 2: *out += "<![CDATA[<y a='' b=''>]]>"; break;
        default: element(out, depth + 1, maxAttributes);
      }
    }
    *out += "</e>";
  }
  std::mt19937 rng_;
};

size_t mostAttributes(const tinyxml2::XMLElement* e) {
  size_t most = 0;
  for (; e != nullptr; e = e->NextSiblingElement()) {
    size_t count = 0;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
      ++count;
    }
    most = std::max({most, count, mostAttributes(e->FirstChildElement())});
  }
  return most;
}

// Whatever tinyxml2 parses: refused exactly when an element is over the
// limit, for small limits (counted byte by byte) and limits above a block.
TEST(CrowdedElements, AgreesWithTinyxml2OnRandomDocuments) {
  RandomDocument random(7);
  int parsed = 0;
  for (int n = 0; n < 4000; ++n) {
    for (const size_t limit : {size_t{3}, size_t{66}}) {
      const std::string text = random.make(limit < 64 ? 6 : 80);
      tinyxml2::XMLDocument doc;
      if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) continue;
      ++parsed;
      const bool over = mostAttributes(doc.FirstChildElement()) > limit;
      ASSERT_EQ(crowdedElementLine(text.data(), text.size(), limit) != 0, over)
          << "limit " << limit << ": " << text;
    }
  }
  EXPECT_GT(parsed, 4000);
}

// At the limit the file parses; one more attribute refuses it before tinyxml2
// sees it, as a file of its own kind says.
TEST(CrowdedElements, OneAttributePastTheLimitRefusesTheFile) {
  const std::string fits = "<Layout" + attributes(kMaxAttributesPerElement) + "/>";
  const std::string crowded = "<r>\n<Layout" + attributes(kMaxAttributesPerElement + 1) + "/></r>";
  tinyxml2::XMLDocument doc;
  std::string why;
  EXPECT_TRUE(engine::parseXml(&doc, fits.data(), fits.size(), &why)) << why;
  EXPECT_FALSE(engine::parseXml(&doc, crowded.data(), crowded.size(), &why));
  EXPECT_EQ(why, "more than 1024 attributes on one element (line 2)");
  EXPECT_EQ(doc.RootElement(), nullptr);
  EXPECT_FALSE(engine::parseXml(&doc, "<a", 2, &why));
  EXPECT_EQ(why.rfind("not valid XML (line 1: XML_ERROR_", 0), 0u) << why;
}

class HostileMarkup : public EngineTest {};

// 200,000 attributes on one root: tinyxml2 alone takes minutes; refused at
// once with one line, for layouts and sheets alike.
TEST_F(HostileMarkup, LayoutsAndSheetsWithACrowdedElementAreRefusedWithOneLine) {
  const std::string many = attributes(200000);
  {
    CapturedLog log;
    EXPECT_EQ(engine::LayoutLoader::createNodeFromText("<Layout" + many + "/>"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("more than 1024 attributes on one element (line 1)"),
              std::string::npos)
        << log.lines[0];
  }
  CapturedLog log;
  EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithText(
      "<plist><dict" + many + "/></plist>", "x.png"));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "sheet (text): more than 1024 attributes on one element (line 1)");
}

}  // namespace
