// The source folders depend on each other one way only: every quoted include is read from the tree
// and the folders it links must form no loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zq6::test
{
namespace
{
namespace fs = std::filesystem;

const fs::path root { ZQ6_SOURCE_ROOT };

// The unit a file belongs to: "src/<folder>" for the product's code (the editor's subfolders count
// as one), "plugin-common", or "tools/<tool>".
std::optional<std::string> unitOf(const fs::path& file)
{
    const auto relative = fs::relative(fs::weakly_canonical(file), fs::weakly_canonical(root));
    std::vector<std::string> parts;
    for (const auto& part : relative)
        parts.push_back(part.string());
    if (parts.size() < 2)
        return std::nullopt;
    if (parts[0] == "plugin-common")
        return parts[0];
    if ((parts[0] == "src" || parts[0] == "tools") && parts.size() >= 3)
        return parts[0] + "/" + parts[1];
    return std::nullopt;
}

// The file a quoted include names: beside the includer, else below src/ or tools/ as the build's
// include directories find it.
std::optional<fs::path> resolve(const fs::path& includer, const std::string& name)
{
    for (const auto& base : { includer.parent_path(), root / "src", root / "tools", root })
        if (fs::exists(base / name))
            return base / name;
    return std::nullopt;
}

// Calls visit(includer, included) for every quoted include of src/, plugin-common/ and tools/ that
// names a file of the tree.
void forEachInclude(const std::function<void(const fs::path&, const fs::path&)>& visit)
{
    static const std::regex quoted { R"(^\s*#\s*include\s*"([^"]+)\")" };
    for (const auto* top : { "src", "plugin-common", "tools" })
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
        {
            const auto extension = entry.path().extension();
            if (extension != ".h" && extension != ".cpp")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch match;
            while (std::getline(in, line))
                if (std::regex_search(line, match, quoted))
                    if (const auto target = resolve(entry.path(), match[1].str()))
                        visit(entry.path(), *target);
        }
}

using Graph = std::map<std::string, std::set<std::string>>;

Graph unitGraph()
{
    Graph graph;
    forEachInclude([&graph](const fs::path& includer, const fs::path& included) {
        const auto from = unitOf(includer);
        const auto to = unitOf(included);
        if (from && to && *to != *from)
            graph[*from].insert(*to);
    });
    return graph;
}

// One loop of the graph as "a -> b -> a", or empty when there is none.
std::string findLoop(const Graph& graph)
{
    std::map<std::string, int> state; // 1 on the current path, 2 done
    std::vector<std::string> path;
    std::string loop;
    std::function<bool(const std::string&)> visit = [&](const std::string& unit) {
        state[unit] = 1;
        path.push_back(unit);
        if (const auto found = graph.find(unit); found != graph.end())
            for (const auto& next : found->second)
            {
                if (state[next] == 1)
                {
                    for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it)
                        loop += *it + " -> ";
                    loop += next;
                    return true;
                }
                if (state[next] == 0 && visit(next))
                    return true;
            }
        path.pop_back();
        state[unit] = 2;
        return false;
    };
    for (const auto& [unit, targets] : graph)
        if (state[unit] == 0 && visit(unit))
            return loop;
    return {};
}
} // namespace

TEST(FolderDependencies, FormNoLoop)
{
    const auto graph = unitGraph();
    ASSERT_TRUE(graph.count("src/processor") == 1) << "the source tree was not found at " << root.string();
    EXPECT_EQ(findLoop(graph), "");
}

TEST(FolderDependencies, KeepTheLowerLayersFreeOfTheUpperOnes)
{
    const auto graph = unitGraph();
    const std::map<std::string, std::set<std::string>> forbidden {
        { "plugin-common", { "src/params", "src/dsp", "src/engine", "src/clean", "src/learn", "src/state",
                             "src/processor", "src/ui" } },
        { "src/params", { "src/engine", "src/clean", "src/learn", "src/state", "src/processor", "src/ui" } },
        { "src/dsp", { "src/params", "src/engine", "src/clean", "src/learn", "src/state", "src/processor", "src/ui" } },
        { "src/processor", { "src/ui" } },
        { "tools/render", { "src/ui" } },
    };
    for (const auto& [unit, above] : forbidden)
    {
        const auto found = graph.find(unit);
        if (found == graph.end())
            continue;
        for (const auto& target : found->second)
        {
            EXPECT_EQ(above.count(target), 0u) << unit << " includes " << target;
        }
    }
}

TEST(FolderDependencies, FindsALoopWhereThereIsOne)
{
    EXPECT_EQ(findLoop({ { "a", { "b" } }, { "b", { "c" } }, { "c", { "a" } } }), "a -> b -> c -> a");
    EXPECT_EQ(findLoop({ { "a", { "b", "c" } }, { "b", { "c" } } }), "");
}
// The editor's panels and views reach the plug-in through its session; only the editor itself, which
// the processor makes, names the processor.
TEST(FolderDependencies, TheEditorReachesThePluginThroughItsSession)
{
    std::set<std::string> includers;
    forEachInclude([&includers](const fs::path& includer, const fs::path& included) {
        if (included.filename() == "ZQ6AudioProcessor.h" && unitOf(includer) == "src/ui")
            includers.insert(includer.filename().string());
    });
    EXPECT_EQ(includers, (std::set<std::string> { "ZQ6Editor.cpp" }));
}
} // namespace zq6::test
