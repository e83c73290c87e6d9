#include "platform/engine/xml_parse.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstring>
#include <iterator>
#include <string>

#include "engine_fixture.h"
#include "platform/engine/layout_loader.h"
#include "platform/engine/sprite_frame_cache.h"

namespace {

using engine::crowdedElementLine;
using engine::kMaxAttributesPerElement;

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
