#include "qxapi/workspace/host.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "qxapi/foundation/cert_key.h"
#include "qxapi/foundation/markup_node.h"
#include "qxapi/foundation/node_tree_file.h"
#include "qxapi/foundation/string_key.h"
#include "workspace_test_util.h"

using namespace qxapi::workspace;
using namespace ws_test;

namespace {

std::string description(const std::string& name, const std::string& lang, const std::string& age,
                        const std::string& extra = "") {
  return "$extension{\n\tname:" + name + ";\n\tlang:" + lang +
         ";\n\ttarget-platform:android;\n\ttarget-age:" + age + ";\n" + extra + "}\n";
}

class Extensions : public testing::Test {
 protected:
  void SetUp() override {
    // The registry is written with the global string key, as at start-up.
    ASSERT_EQ(updateStringKey(), 1);
    pf = s.workspace("ProgramFiles", "pf") + "/kelpo";
    cf = s.workspace("CommonProgramFiles", "cf") + "/kelpo";
    rights = s.dir("pf/kelpo/Rights");
    s.dir("pf/kelpo/lessons");
    ext = s.dir("ext");
    writeFile(ext + "/lesson.txt", "lesson");
  }
  // Writes ext/<file> (and its install script) and installs it.
  int install(const std::string& file, const std::string& text) {
    writeFile(ext + "/" + file, text);
    writeFile(ext + "/" + file + ".install",
              "CALL COPY('lesson.txt', '{pf}\\\\lessons\\\\" + file + ".txt');");
    return host.installExtension(ext + "/" + file);
  }
  std::unique_ptr<QX_Node> registry() {
    FILE* f = std::fopen((cf + "/Do0vedo5").c_str(), "rb");
    if (f == nullptr) return nullptr;
    std::unique_ptr<QX_Node> root(qxapi::io::takeENode(f, nullptr));
    std::fclose(f);
    return root;
  }

  EnvGuard env;
  Scratch s;
  std::string pf, cf, rights, ext;
  QX_Host host{WORK_STATION{}, HOST_TARGET{}, HOST_USER_TYPE{}};
};

}  // namespace

static_assert(!std::is_copy_constructible_v<QX_Host> && !std::is_copy_assignable_v<QX_Host>,
              "a host owns its keys");

TEST(Host, FieldsAndKeys) {
  QX_Host h(static_cast<WORK_STATION>(1), static_cast<HOST_TARGET>(3),
            static_cast<HOST_USER_TYPE>(2));
  EXPECT_EQ(h.getType(), 2);
  h.setType(static_cast<HOST_USER_TYPE>(5));
  EXPECT_EQ(h.getType(), 5);
  EXPECT_EQ(h.getStation(), 1);
  h.setStation(static_cast<WORK_STATION>(4));
  EXPECT_EQ(h.getStation(), 4);
  EXPECT_EQ(h.getTarget(), 3);
  h.setTarget(static_cast<HOST_TARGET>(6));
  EXPECT_EQ(h.getTarget(), 6);
  for (auto* k : {h.getPublicKey(), h.getProtectedKey(), h.getPrivateKey()}) {
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->empty(), 1);
  }
}

TEST_F(Extensions, InstallRegistersCopiesAndRunsTheScript) {
  const std::string text = description("maths", "fr", "8");
  writeFile(ext + "/maths.ext.uninstall", "uninstall");
  EXPECT_EQ(install("maths.ext", text), 1);
  std::unique_ptr<QX_Node> root = registry();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name, "extension");
  EXPECT_TRUE(root->attributes.empty());
  ASSERT_EQ(root->children.size(), 1u);
  EXPECT_EQ(root->children[0]->content, "$extension");
  EXPECT_EQ(root->children[0]->getAttribute("target-platform", true), "android");
  EXPECT_EQ(readFile(rights + "/maths_fr_android_8.ext"), text);
  EXPECT_EQ(readFile(rights + "/maths_fr_android_8.ext.uninstall"), "uninstall");
  EXPECT_EQ(readFile(pf + "/lessons/maths.ext.txt"), "lesson");
}

TEST_F(Extensions, SecondInstallIsRefusedButStillCopies) {
  EXPECT_EQ(install("maths.ext", description("maths", "fr", "8")), 1);
  const std::string before = readFile(cf + "/Do0vedo5");
  std::remove((pf + "/lessons/maths.ext.txt").c_str());
  std::remove((rights + "/maths_fr_android_8.ext").c_str());
  EXPECT_EQ(install("maths.ext", description("maths", "fr", "8")), 0);
  EXPECT_EQ(readFile(cf + "/Do0vedo5"), before);
  EXPECT_TRUE(exists(rights + "/maths_fr_android_8.ext"));
  EXPECT_TRUE(exists(pf + "/lessons/maths.ext.txt"));
  EXPECT_EQ(install("maths9.ext", description("maths", "fr", "9")), 1);  // another age
  EXPECT_EQ(registry()->children.size(), 2u);
}

TEST_F(Extensions, WithoutAnExactRuleNothingIsInstalled) {
  const std::string texts[] = {
      "$other{name:maths;lang:fr;}",
      "$extension {name:maths;lang:fr;target-platform:android;target-age:8;}",
      "$EXTENSION{name:maths;lang:fr;target-platform:android;target-age:8;}",
      description("../../x", "fr", "8"),
      description("maths", "f r", "8"),
      "$extension{name: maths;lang:fr;target-platform:android;target-age:8;}",  // " maths"
      "",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(install("bad.ext", text), 0) << text;
    EXPECT_FALSE(exists(cf + "/Do0vedo5")) << text;
    EXPECT_FALSE(exists(pf + "/lessons/bad.ext.txt")) << text;
  }
  EXPECT_EQ(std::filesystem::directory_iterator(rights), std::filesystem::directory_iterator());
  EXPECT_EQ(host.installExtension(ext + "/missing.ext"), 0);
}

TEST_F(Extensions, LookUpByLanguageAndAge) {
  install("a.ext", description("maths", "fr", "8"));
  install("b.ext", description("maths", "fr", "9"));
  install("c.ext", description("geo", "fr", "9"));
  install("d.ext", description("maths", "en", "8"));
  auto fr = host.getExtension("fr", "target-age", "");
  ASSERT_EQ(fr.size(), 2u);
  EXPECT_EQ(fr[0].name, "maths");
  EXPECT_EQ(fr[0].value, "8");  // the first registered wins
  EXPECT_EQ(fr[0].comment, "fr");
  EXPECT_EQ(fr[0].id, 0);
  EXPECT_EQ(fr[1].name, "geo");
  EXPECT_TRUE(host.getExtension("FR", "name", "").empty());
  auto nine = host.getExtension("fr", "TARGET-PLATFORM", "9");
  ASSERT_EQ(nine.size(), 2u);
  EXPECT_EQ(nine[0].value, "android");
  EXPECT_EQ(host.getExtension("fr", "absent", "8")[0].value, "");
}

TEST_F(Extensions, LinkedFilesByGender) {
  install("m.ext", description("maths", "fr", "8",
                               "link:a.txt;\nfemale-link:f.txt;\nlink:sub/b.txt;\n"
                               "male-link:m.txt;\nlink:../../etc/passwd;\nlink:/etc/passwd;\n"));
  const std::string r = s.path("pf") + "\\kelpo\\Rights\\";
  auto all = host.getExtensionFiles("maths", "", "fr", "8");
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(*all, (std::vector<std::string>{r + "a.txt", r + "sub/b.txt"}));
  auto female = host.getExtensionFiles("maths", "female", "", "");
  ASSERT_NE(female, nullptr);
  EXPECT_EQ(*female, std::vector<std::string>{r + "f.txt"});
  EXPECT_EQ(*host.getExtensionFiles("maths", "male", "fr", ""),
            std::vector<std::string>{r + "m.txt"});
  EXPECT_EQ(host.getExtensionFiles("maths", "other", "fr", "8"), nullptr);
  EXPECT_EQ(host.getExtensionFiles("maths", "", "en", ""), nullptr);
  std::remove((rights + "/maths_fr_android_8.ext").c_str());
  EXPECT_EQ(host.getExtensionFiles("maths", "", "fr", "8"), nullptr);
}

TEST_F(Extensions, LinkedFilesSkipUnsafeEntriesAndFindTheRuleInAnyCase) {
  auto rule = [](const std::string& name) {
    auto* n = new QX_Node("style");
    n->content = "$extension";
    n->addAttribute("name", name);
    n->addAttribute("lang", "fr");
    n->addAttribute("target-platform", "android");
    n->addAttribute("target-age", "8");
    return n;
  };
  // Registered directly: its installed description would lie outside the Rights folder.
  ASSERT_EQ(host.addExtension(rule("../../evil")), 1);
  writeFile(s.path("pf/evil_fr_android_8.ext"), "$extension{link:a.txt;}");
  EXPECT_EQ(host.getExtensionFiles("../../evil", "", "", ""), nullptr);
  ASSERT_EQ(host.addExtension(rule("geo")), 1);
  writeFile(rights + "/geo_fr_android_8.ext", "$Extension{link:g.txt;}");
  auto files = host.getExtensionFiles("geo", "", "", "");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(*files, std::vector<std::string>{s.path("pf") + "\\kelpo\\Rights\\g.txt"});
}

TEST_F(Extensions, DamagedRegistryRefusesAndStays) {
  writeFile(cf + "/Do0vedo5", "garbage");
  EXPECT_EQ(install("a.ext", description("maths", "fr", "8")), 0);
  EXPECT_EQ(readFile(cf + "/Do0vedo5"), "garbage");
  EXPECT_TRUE(host.getExtension("fr", "name", "").empty());
  EXPECT_EQ(host.getExtensionFiles("maths", "", "", ""), nullptr);
  // A registry path that exists but cannot be read is not replaced either.
  std::remove((cf + "/Do0vedo5").c_str());
  s.dir("cf/kelpo/Do0vedo5");
  EXPECT_EQ(install("b.ext", description("maths", "fr", "8")), 0);
  EXPECT_TRUE(std::filesystem::is_directory(cf + "/Do0vedo5"));
}

TEST_F(Extensions, FailedSaveLeavesTheNodeToTheCaller) {
  setenv("CommonProgramFiles", s.path("nowhere").c_str(), 1);
  auto node = std::make_unique<QX_Node>("style");
  node->content = "$extension";
  node->addAttribute("name", "maths");
  EXPECT_EQ(host.addExtension(node.get()), 0);
  EXPECT_EQ(node->getAttribute("name", true), "maths");  // still ours, freed by us
  EXPECT_EQ(host.addExtension(nullptr), 0);
}

TEST_F(Extensions, EmptyFoldersInstallNothing) {
  for (const char* variable : {"CommonProgramFiles", "ProgramFiles"}) {
    EnvGuard inner;
    setenv(variable, "", 1);
    EXPECT_EQ(install("a.ext", description("maths", "fr", "8")), 0) << variable;
    EXPECT_TRUE(host.getExtension("fr", "name", "").empty());
    EXPECT_EQ(host.getExtensionFiles("maths", "", "", ""), nullptr);
    EXPECT_FALSE(exists(pf + "/lessons/a.ext.txt"));
  }
  EXPECT_FALSE(exists("/Do0vedo5"));
}

TEST_F(Extensions, ScriptWritesItsOwnLinkedFilesOnly) {
  s.dir("pf/kelpo/Rights/maths");
  const std::string linking = description("maths", "fr", "8", "\tlink:maths/lesson.txt;\n");
  writeFile(ext + "/maths.ext", linking);
  writeFile(ext + "/maths.ext.install",
            "CALL COPY('lesson.txt', '{pf}\\\\Rights\\\\maths\\\\lesson.txt');");
  EXPECT_EQ(host.installExtension(ext + "/maths.ext"), 1);
  EXPECT_EQ(readFile(rights + "/maths/lesson.txt"), "lesson");
  // Its own second install may write it again; another extension may not.
  writeFile(ext + "/lesson.txt", "again");
  EXPECT_EQ(host.installExtension(ext + "/maths.ext"), 0);
  EXPECT_EQ(readFile(rights + "/maths/lesson.txt"), "again");
  writeFile(ext + "/lesson.txt", "intruder");
  writeFile(ext + "/intruder.ext", description("intruder", "fr", "8"));
  writeFile(ext + "/intruder.ext.install",
            "CALL COPY('lesson.txt', '{pf}\\\\Rights\\\\maths\\\\lesson.txt');\n"
            "CALL COPY('lesson.txt', '{pf}\\\\Rights\\\\maths_fr_android_8.ext');");
  testing::internal::CaptureStdout();
  EXPECT_EQ(host.installExtension(ext + "/intruder.ext"), 1);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("skipped, it is a file of the extension maths_fr_android_8"),
            std::string::npos);
  EXPECT_EQ(readFile(rights + "/maths/lesson.txt"), "again");
  EXPECT_EQ(readFile(rights + "/maths_fr_android_8.ext"), linking);
}
