#include "qxapi/workspace/path_keywords.h"

#include <string_view>

#include "qxapi/foundation/path_helpers.h"
#include "qxapi/workspace/environ.h"

namespace qxapi::io {
namespace {

using workspace::QX_Environ;

std::string expand(std::string_view keyword) {
  if (keyword == "sd") return QX_Environ::getSystemDrive();
  if (keyword == "pf") return QX_Environ::getProgramFiles();
  if (keyword == "cf") return QX_Environ::getCommonProgramFiles();
  if (keyword == "tmp") return QX_Environ::getTemp(0);
  if (keyword == "cmd") return QX_Environ::getComSpec();
  if (keyword == "kelpo") return QX_Environ::getWindir();
  if (keyword == "drive:Path") return QX_Environ::getSystemRoot();
  const char* below = nullptr;
  if (keyword == "fonts") below = "\\font";
  if (keyword == "commonstartup") below = "\\startup";
  if (keyword == "commoncommand") below = "\\command";
  if (keyword == "commondataplace") below = "\\data place";
  // Reserved keywords ("app", "sys", "commondocs", ...) and every other one
  // expand to nothing.
  return below == nullptr ? std::string() : QX_Environ::getProgramFiles() + below;
}

}  // namespace

std::string extractPath(const std::string& text) {
  const std::string_view in(text.c_str());
  std::string out;
  for (size_t i = 0; i < in.size();) {
    if (in[i] != '{') {
      out.push_back(in[i++]);
      continue;
    }
    const size_t close = in.find('}', i + 1);
    const size_t end = close == std::string_view::npos ? in.size() : close;
    out += expand(in.substr(i + 1, end - i - 1));
    i = close == std::string_view::npos ? in.size() : close + 1;
  }
  return rebuildPath(out);
}

}  // namespace qxapi::io
