#!/usr/bin/env bash
# Keeps includes inside the layer arrows: fails when a file includes a header
# of a project folder that its target does not name among its dependencies.
# A library (qx_library, add_library) may include its own folder and the
# folders of the targets it links directly; a program (a test, benchmark or
# fuzz folder, an executable) also what those link in turn. The targets are
# read from the CMakeLists.txt files, so no configured build is needed.
# Usage: tools/check_includes.sh  (from anywhere; exit 1 lists each offence)
set -euo pipefail
cd "$(dirname "$0")/.."

# Every source and CMakeLists.txt of the tree, build folders left out.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard)
else
  files=$(find . \( -path ./.git -o -path './build*' \) -prune -o -type f -print | sed 's|^\./||')
fi
sources=$(grep -E '\.(h|hpp|c|cc|cpp)$' <<<"$files" || true)
lists=$(grep -E '(^|/)CMakeLists\.txt$' <<<"$files" || true)

# One line per include: "file:line:text". Files listed but gone are skipped.
includes=$(xargs -r -d '\n' grep -H -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
  --no-messages <<<"$sources" || true)

awk -v lists="$lists" -v sources="$sources" '
function dirOf(path,    i) {
  i = match(path, /\/[^\/]*$/)
  return i ? substr(path, 1, i - 1) : "."
}
function join(dir, name) { return dir == "." ? name : dir "/" name }
# Records one CMake command and its arguments (already split into args[1..n]).
function command(dir, name, n,    i, t, lname, skip, kind) {
  lname = tolower(name)
  if (lname == "qx_library" || lname == "add_library" || lname == "add_executable") {
    if (n < 1) return
    t = args[1]
    if (args[2] == "IMPORTED" || args[2] == "ALIAS" || args[3] == "IMPORTED") return
    kind = lname == "add_executable" ? "program" : "library"
    targetFolder[t] = dir; targetKind[t] = kind; label[t] = t
    folderTargets[dir] = folderTargets[dir] " " t
    if (kind == "library") libraryFolder[dir] = 1
    skip = lname == "qx_library"
    for (i = 2; i <= n; ++i) {
      if (args[i] == "DEPS") { skip = 0; continue }
      if (lname == "qx_library") { if (!skip) deps[t] = deps[t] " " args[i]; continue }
      if (args[i] ~ /\.(h|hpp|c|cc|cpp)$/) { explicitTargets[join(dir, args[i])] = explicitTargets[join(dir, args[i])] " " t }
    }
  } else if (lname == "target_link_libraries") {
    t = args[1]
    for (i = 2; i <= n; ++i) {
      if (args[i] == "PUBLIC" || args[i] == "PRIVATE" || args[i] == "INTERFACE") continue
      deps[t] = deps[t] " " args[i]
    }
  } else if (lname ~ /^qx_(test|bench|fuzz)_folder$/) {
    t = lname ":" join(dir, args[1])
    targetFolder[t] = join(dir, args[1]); targetKind[t] = "program"; label[t] = targetFolder[t]
    folderTargets[targetFolder[t]] = folderTargets[targetFolder[t]] " " t
    for (i = 2; i <= n; ++i) if (args[i] != "LIBS") deps[t] = deps[t] " " args[i]
  }
}
# Splits one CMakeLists.txt (comments and quoted texts removed) into commands.
function readList(path,    dir, text, line, ntok, tok, i, depth, name, n) {
  dir = dirOf(path); text = ""
  while ((getline line < path) > 0) {
    gsub(/"[^"]*"/, "\"\"", line)
    sub(/#.*/, "", line)
    text = text " " line
  }
  close(path)
  gsub(/\(/, " ( ", text); gsub(/\)/, " ) ", text)
  ntok = split(text, tok, /[ \t\r\n]+/)
  depth = 0
  for (i = 1; i <= ntok; ++i) {
    if (tok[i] == "") continue
    if (depth == 0) {
      if (tok[i] == "(") { depth = 1; n = 0; continue }
      name = tok[i]
    } else if (tok[i] == "(") {
      ++depth
    } else if (tok[i] == ")") {
      if (--depth == 0) command(dir, name, n)
    } else if (depth == 1) {
      args[++n] = tok[i]; args[n + 1] = ""; args[n + 2] = ""
    }
  }
}
# The folders target `t` may include from: its own, its direct dependencies,
# and for a program everything those link in turn.
function allow(t, root, deep,    list, i, n, d) {
  if (seen[root, t]) return
  seen[root, t] = 1
  n = split(deps[t], list, " ")
  for (i = 1; i <= n; ++i) {
    d = list[i]
    if (!(d in targetFolder)) continue
    allowed[root, targetFolder[d]] = 1
    if (deep) allow(d, root, deep)
  }
}
BEGIN {
  nl = split(lists, listArr, "\n")
  for (i = 1; i <= nl; ++i) if (listArr[i] != "") readList(listArr[i])
  ns = split(sources, srcArr, "\n")
  for (i = 1; i <= ns; ++i) isSource[srcArr[i]] = 1
  for (t in targetFolder) {
    allowed[t, targetFolder[t]] = 1
    allow(t, t, targetKind[t] == "program")
  }
  bad = 0
}
{
  # file:line:text, the file name holding no colon.
  file = $0; sub(/:.*/, "", file)
  rest = substr($0, length(file) + 2)
  lineNo = rest; sub(/:.*/, "", lineNo)
  text = substr(rest, length(lineNo) + 2)
  if (!match(text, /[<"][^>"]*[>"]/)) next
  quoted = substr(text, RSTART, 1) == "\""
  name = substr(text, RSTART + 1, RLENGTH - 2)
  dir = dirOf(file)
  # Where the compiler finds it: beside the including file (quotes only),
  # then under the project root. Anything else is not a project header.
  if (quoted && isSource[join(dir, name)]) header = join(dir, name)
  else if (isSource[name]) header = name
  else next
  hdir = dirOf(header)
  if (hdir == dir || !(hdir in libraryFolder)) next
  # The targets the file belongs to: those that list it, else the folder
  # libraries, else every target of the folder.
  owners = explicitTargets[file]
  if (owners == "") {
    n = split(folderTargets[dir], cand, " ")
    for (i = 1; i <= n; ++i) if (targetKind[cand[i]] == "library") owners = owners " " cand[i]
    if (owners == "") owners = folderTargets[dir]
  }
  n = split(owners, own, " ")
  if (n == 0) next
  ok = 0
  for (i = 1; i <= n; ++i) if (allowed[own[i], hdir]) ok = 1
  if (!ok) {
    printf "%s:%s: includes %s, but %s links no target of %s/\n", file, lineNo, name,
           label[own[1]], hdir
    bad = 1
  }
}
END { exit bad }
' <<<"$includes" || { echo "check_includes: an include crosses the layer arrows (see above)" >&2; exit 1; }
