// The folders of game/ depend on each other one way only: a folder that
// includes a header of another must never be included back, directly or
// through a chain. Read from the source tree, so a new include that closes a
// loop fails here before it turns into a tangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

// Folder -> the other game folders its files include.
Graph FolderGraph(const fs::path& game) {
  Graph graph;
  const std::regex include(R"re(^\s*#\s*include\s*"game/([A-Za-z0-9_]+)/)re");
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string folder = fs::relative(entry.path(), game).begin()->string();
    graph[folder];
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, include) && m[1] != folder) graph[folder].insert(m[1]);
  }
  return graph;
}

// A loop of folders (first == last), or nothing when the graph has none.
std::optional<std::vector<std::string>> FindCycle(const Graph& graph) {
  enum class Mark { New, Open, Done };
  std::map<std::string, Mark> mark;
  std::vector<std::string> path;
  std::optional<std::vector<std::string>> cycle;
  auto visit = [&](auto&& self, const std::string& node) -> void {
    mark[node] = Mark::Open;
    path.push_back(node);
    if (auto it = graph.find(node); it != graph.end()) {
      for (const auto& next : it->second) {
        if (cycle) return;
        if (mark[next] == Mark::Open) {
          std::vector<std::string> loop(std::find(path.begin(), path.end(), next), path.end());
          loop.push_back(next);
          cycle = loop;
          return;
        }
        if (mark[next] == Mark::New) self(self, next);
      }
    }
    path.pop_back();
    mark[node] = Mark::Done;
  };
  for (const auto& [node, edges] : graph)
    if (!cycle && mark[node] == Mark::New) visit(visit, node);
  return cycle;
}

std::string Describe(const Graph& graph) {
  std::string out;
  for (const auto& [from, to] : graph)
    for (const auto& t : to) out += "  " + from + " -> " + t + "\n";
  return out;
}

struct CycleCase {
  const char* name;
  Graph graph;
  bool hasCycle;
};

TEST(IncludeGraph, TheLoopFinderTellsChainsFromLoops) {
  const std::vector<CycleCase> cases = {
      {"chain", {{"scenes", {"menu", "level"}}, {"menu", {"state"}}, {"level", {"state"}}, {"state", {}}}, false},
      {"two folders each way", {{"driving", {"level"}}, {"level", {"driving"}}}, true},
      {"loop behind a chain", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"d"}}, {"d", {"b"}}}, true},
      {"diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, false},
  };
  for (const auto& c : cases) {
    const auto cycle = FindCycle(c.graph);
    EXPECT_EQ(cycle.has_value(), c.hasCycle) << c.name;
    if (cycle) {
      EXPECT_EQ(cycle->front(), cycle->back()) << c.name;
    }
  }
}

TEST(IncludeGraph, GameFoldersIncludeEachOtherOneWayOnly) {
  const char* root = std::getenv("CRATE_SOURCE_DIR");
  ASSERT_NE(root, nullptr) << "CRATE_SOURCE_DIR names the checkout";
  const Graph graph = FolderGraph(fs::path(root) / "game");
  ASSERT_GE(graph.size(), 5u) << "the game's folders were not found under " << root;
  // The content definitions are plain data at the bottom; the saved state sits
  // right above them (it bounds stored selections by what the content holds).
  EXPECT_TRUE(graph.at("content").empty()) << "the content is the bottom of the game:\n" << Describe(graph);
  for (const auto& dep : graph.at("state")) {
    EXPECT_EQ(dep, "content") << "the saved state reads only the content:\n" << Describe(graph);
  }
  if (const auto cycle = FindCycle(graph)) {
    std::string loop;
    for (const auto& f : *cycle) loop += (loop.empty() ? "" : " -> ") + f;
    ADD_FAILURE() << "game folders include each other: " << loop << "\n" << Describe(graph);
  }
}

}  // namespace
