// The balance report. Contents: the runs (processes); the kinds' order; the numbers per level
// and their flags; the charts and the page.
#include "app/Balance.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "app/SvgPlot.h"
#include "engine/core/Json.h"

// Runs the game once per seed as separate processes, reduces their per-level records to numbers
// with red flags, and writes these as JSON, SVG charts and an HTML page. RunBalance drives it:
// Start and waitpid keep a limited number of processes going, ReadRecords loads what each left in
// its folder, and BalanceOf turns the lists into one JSON report. BalancePlots and BalancePage
// work from that report alone, so its key names, and the wording of its flags, tie the two halves
// together. A number that was not seen is NaN in the code and null in the report.
extern char** environ;

namespace App {

namespace {

// Marks a number that was not seen. Value writes it as null and Number reads null back as this.
// Test for it with std::isfinite, since NaN compares unequal even to itself.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Ties the pid that waitpid hands back to the seed, which names the run's folder and keys its exit
// status.
struct RunningProcess {
    pid_t pid = 0;
    int seed = 0;
};

// Start writes here and RunBalance reads here, so both must take the path from this function: seed
// 7 gives out/runs/seed-7.
std::filesystem::path RunDir(const std::filesystem::path& out, int seed) {
    return out / "runs" / fmt::format("seed-{}", seed);
}

// One headless autoplay process: argv handed over as it is (no shell), console into the run's
// folder.
RunningProcess Start(const BalanceOptions& options, int seed) {
    const std::filesystem::path dir = RunDir(options.out, seed);
    // Clears what an earlier report left for this seed. Otherwise the run would not begin from a
    // fresh save, and old records could be read as its own.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "save");
    // These strings own the characters that argv points to, so they must stay alive and unchanged
    // until posix_spawn has returned. The first one is also the path that gets started.
    const std::vector<std::string> arguments = {options.executable.string(),
                                                "--headless",
                                                "--autoplay",
                                                "--levels",
                                                std::to_string(options.levels),
                                                "--seed",
                                                std::to_string(seed),
                                                "--content-dir",
                                                options.contentDir.string(),
                                                "--save-dir",
                                                (dir / "save").string(),
                                                "--out",
                                                (dir / "levels.jsonl").string()};
    std::vector<char*> argv;
    // posix_spawn takes pointers to non-const char but does not change the text, hence the cast.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument list has no length of its own; the null pointer is what ends it.
    argv.push_back(nullptr);
    const std::string console = (dir / "console.txt").string();
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The order matters: stdout is opened on the console file first, then stderr is made a
    // duplicate of it. Both then share one file position and do not overwrite each other. The
    // other way round, stderr would go to the parent's stdout.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, console.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    // The error comes back as the return value, not in errno. The path is used as given, without a
    // search of PATH, and the child inherits this process's environment.
    const int error = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    // Freed before the error check, so that the throw below does not leak it.
    posix_spawn_file_actions_destroy(&files);
    if (error != 0)
        throw std::runtime_error(
            fmt::format("--balance: cannot start {}: {}", arguments[0], std::strerror(error)));
    return {pid, seed};
}

// Reads one JSON object per line. Parsing runs with exceptions off, so a broken line, such as one
// cut short by a crash, becomes a discarded value that the erase below removes along with anything
// else that is not an object. A file that cannot be opened gives an empty list, which counts as no
// level won.
std::vector<nlohmann::json> ReadRecords(const std::filesystem::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            records.push_back(nlohmann::json::parse(line, nullptr, false));
    std::erase_if(records, [](const nlohmann::json& record) { return !record.is_object(); });
    return records;
}

// Why a run stopped early, as its console says: the bot's reason, else the last line that is
// not one of its level lines (an error).
std::string GaveUpIn(const std::filesystem::path& console) {
    std::ifstream in(console);
    std::string gaveUp, last;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("stickfling: "))
            continue;
        // 12 is the length of "stickfling: " and 17 below that of "the bot gave up: ", so each
        // number must change with its text. "stickfling: the bot gave up: no throws left" comes
        // out as "no throws left".
        const std::string said = line.substr(12);
        if (said.starts_with("the bot gave up: "))
            gaveUp = said.substr(17);
        else if (!said.starts_with("level ") && !said.starts_with("the bot won ") &&
                 !said.starts_with("ran "))
            last = said;
    }
    // The bot's own reason wins even when other lines follow it. With neither found, or no console
    // file, the result is empty.
    return gaveUp.empty() ? last : gaveUp;
}

// ---- the kinds' order --------------------------------------------------------------------

// Kinds ranked by the merges that make them: a kind no merge makes is 1, a merge's result one
// above the higher of its two.
std::vector<std::string> KindRanks(const std::filesystem::path& contentDir) {
    const nlohmann::json merge = Engine::ParseJsonFile(contentDir / "config" / "MergeConfig.json");
    std::map<std::string, int> rank;
    const nlohmann::json& rules = merge.at("mergeMatchCondition");
    // Each kind that goes into a merge starts at 1. A kind that is only ever a result is first
    // added in the loop below.
    for (const nlohmann::json& rule : rules)
        for (const char* side : {"first", "second"})
            rank.emplace(rule.at(side).get<std::string>(), 1);
    // Rules may be listed in any order, so one pass may not carry a rank all the way up a chain.
    // Take B+B=C listed before A+A=B: the first pass gives C 2 and then B 2, the second lifts C to
    // 3. A chain without a loop has at most as many steps as there are rules, so these passes are
    // enough, and the fixed count also ends the work if rules form a circle.
    for (std::size_t pass = 0; pass <= rules.size(); ++pass)
        for (const nlohmann::json& rule : rules) {
            const int made = std::max(rank[rule.at("first").get<std::string>()],
                                      rank[rule.at("second").get<std::string>()]) +
                             1;
            // A kind not yet in the map is created here with 0, below any computed rank. Taking
            // the maximum means that where several rules make the same kind, the highest one
            // counts.
            int& result = rank[rule.at("result").get<std::string>()];
            result = std::max(result, made);
        }
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [kind, r] : rank)
        order.emplace_back(r, kind);
    // Sorts by rank, then by name, so the order is the same each time. Kinds of equal rank still
    // get successive places, so a kind's place in the list can be higher than its merge rank.
    std::sort(order.begin(), order.end());
    std::vector<std::string> kinds;
    for (const auto& [r, kind] : order)
        kinds.push_back(kind);
    return kinds;
}

// ---- the numbers per level ---------------------------------------------------------------

// Of the values there are (NaN: not seen in that run).
double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    int count = 0;
    for (double value : values)
        if (std::isfinite(value)) {
            sum += value;
            ++count;
        }
    // With nothing to count the result is kNone and not 0, which would look like a measured value.
    // The values 2, NaN and 4 give 3, not 2.
    return count > 0 ? sum / count : kNone;
}

// Takes a copy because it filters and sorts. NaN has to go before the sort, as it breaks the
// ordering std::sort relies on. An even count gives the mean of the middle two: 4, 1, 3, 2 gives
// 2.5.
double Median(std::vector<double> values) {
    std::erase_if(values, [](double value) { return !std::isfinite(value); });
    if (values.empty())
        return kNone;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// For steps below 1 it divides by the whole inverse instead of multiplying by the step, which
// keeps the JSON text short: three steps of 0.1 are 3 / 10 = 0.3, while 3 * 0.1 prints as
// 0.30000000000000004. This needs a step whose inverse is whole, as with 0.1, 0.01 and 0.001.
double Round(double value, double step) {
    return std::isfinite(value) ? (step < 1.0 ? std::round(value / step) / std::round(1.0 / step)
                                              : std::round(value / step) * step)
                                : value;
}

// NaN as null in JSON.
nlohmann::json Value(double value, double step = 0.01) {
    // Writes a real JSON null, not a NaN number, so that the is_null test in BalancePage finds it.
    return std::isfinite(value) ? nlohmann::json(Round(value, step)) : nlohmann::json(nullptr);
}

// The way back from Value: null, or anything else that is not a number, reads as kNone, which Mean
// and Median then skip.
double Number(const nlohmann::json& value) {
    return value.is_number() ? value.get<double>() : kNone;
}

}  // namespace

// Works level by level across all runs. A run's record at index i belongs to level i + 1, so the
// lists must be complete from level 1 and in the order played.
nlohmann::json BalanceOf(const std::vector<std::vector<nlohmann::json>>& runs, int levels,
                         const std::vector<std::string>& kindRanks,
                         const BalanceThresholds& thresholds) {
    // Counts places from 1. An unknown kind gives 0, which never beats a known one.
    const auto rankOf = [&](const std::string& kind) {
        const auto at = std::find(kindRanks.begin(), kindRanks.end(), kind);
        return at == kindRanks.end() ? 0 : static_cast<int>(at - kindRanks.begin()) + 1;
    };
    nlohmann::json perLevel = nlohmann::json::array();
    int flagsTotal = 0;
    for (int level = 1; level <= levels; ++level) {
        int reached = 0, won = 0, oneThrow = 0;
        std::vector<double> attempts, throws, money, price, reward, kind, destruction, frameMean,
            frameP99;
        int highest = 0;
        for (const std::vector<nlohmann::json>& run : runs) {
            // A run plays the levels in order from the first: it reached this one once it won
            // the one before.
            if (static_cast<int>(run.size()) < level - 1)
                continue;
            // A run with 3 records reached levels 1 to 4 and won levels 1 to 3: for level 4 it
            // passes the test above (3 is not below 3) and stops at the one below (3 is below 4).
            ++reached;
            if (static_cast<int>(run.size()) < level)
                continue;
            const nlohmann::json& record = run[static_cast<std::size_t>(level - 1)];
            ++won;
            // A missing key falls back to null, which Number turns into kNone, so the averages
            // leave it out instead of counting a zero.
            attempts.push_back(Number(record.value("attempts", nlohmann::json())));
            throws.push_back(Number(record.value("throws", nlohmann::json())));
            oneThrow += record.value("throws", 0) == 1 ? 1 : 0;
            money.push_back(Number(record.value("moneyBefore", nlohmann::json())));
            price.push_back(Number(record.value("nextPrice", nlohmann::json())));
            reward.push_back(Number(record.value("reward", nlohmann::json())));
            int best = 0;
            // Held in a variable because items() only refers to the object; called on a temporary,
            // it could leave the loop reading a destroyed value.
            const nlohmann::json owned = record.value("kinds", nlohmann::json::object());
            // Only kinds with a count above zero are on the board: 2 of the first kind and 0 of
            // the second give a best of 1.
            for (const auto& [name, count] : owned.items())
                if (count.is_number() && count.get<int>() > 0)
                    best = std::max(best, rankOf(name));
            // A throw phase without a merge phase before it (a first launch) shows no board.
            kind.push_back(owned.empty() ? kNone : best);
            highest = std::max(highest, best);
            // Each throw adds its own entry, so the level's mean is over throws, and a run with
            // many throws weighs more than one with few.
            for (const nlohmann::json& share :
                 record.value("destructionPerThrow", nlohmann::json::array()))
                destruction.push_back(Number(share));
            // The default must be an object, because value() throws when called on null.
            const nlohmann::json frame = record.value("frameMs", nlohmann::json::object());
            frameMean.push_back(Number(frame.value("mean", nlohmann::json())));
            frameP99.push_back(Number(frame.value("p99", nlohmann::json())));
        }
        const double winRate = reached > 0 ? static_cast<double>(won) / reached : kNone;
        const double meanAttempts = Mean(attempts);
        // The median across runs, so one unusually slow run does not raise the frame flag by
        // itself.
        const double p99 = Median(frameP99);
        nlohmann::json flags = nlohmann::json::array();
        // Flagged finds flags by pieces of these texts ("runs that reached", "one throw",
        // "budget"), so a reworded flag needs the matching search in BalancePlots changed too.
        // With a limit of 0.9, 17 wins in 20 runs (0.85) are flagged and 18 are not.
        if (reached > 0 && winRate < thresholds.winShare)
            flags.push_back(
                fmt::format("won in {:.0f} % of the {} runs that reached it (below "
                            "{:.0f} %)",
                            100.0 * winRate, reached, 100.0 * thresholds.winShare));
        // The share is taken of the runs that won the level, and only a share above the limit
        // counts: at 0.25, 5 of 20 passes and 6 of 20 is flagged.
        if (won > 0 && static_cast<double>(oneThrow) / won > thresholds.oneThrowShare)
            flags.push_back(fmt::format("won with one throw in {} of {} runs", oneThrow, won));
        if (std::isfinite(meanAttempts) && meanAttempts > thresholds.attempts)
            flags.push_back(fmt::format("{:.1f} attempts on average (above {:g})", meanAttempts,
                                        thresholds.attempts));
        if (std::isfinite(p99) && p99 > thresholds.frameBudgetMs)
            flags.push_back(fmt::format("frame p99 {:.1f} ms, over the {:g} ms budget", p99,
                                        thresholds.frameBudgetMs));
        // Must come before the list is moved into the level's entry below, which leaves it without
        // its content.
        flagsTotal += static_cast<int>(flags.size());
        perLevel.push_back({
            {"level", level},
            {"reached", reached},
            {"won", won},
            {"winRate", Value(winRate, 0.001)},
            {"attempts",
             {{"mean", Value(meanAttempts)},
              {"max", attempts.empty()
                          ? nlohmann::json(nullptr)
                          : nlohmann::json(*std::max_element(attempts.begin(), attempts.end()))}}},
            {"throws", {{"mean", Value(Mean(throws))}, {"oneThrowWins", oneThrow}}},
            {"moneyBefore", Value(Mean(money), 1.0)},
            {"nextPrice", Value(Mean(price), 1.0)},
            {"reward", Value(Mean(reward), 1.0)},
            {"highestKind",
             {{"mean", Value(Mean(kind))},
              {"max", highest > 0 ? nlohmann::json(highest) : nlohmann::json()},
              {"name", highest > 0 ? kindRanks[static_cast<std::size_t>(highest - 1)] : ""}}},
            {"destructionPerThrow", Value(Mean(destruction), 0.1)},
            {"frameMs", {{"mean", Value(Mean(frameMean), 0.001)}, {"p99", Value(p99, 0.001)}}},
            {"flags", std::move(flags)},
        });
    }
    // The thresholds go into the report so that the charts and the page show the limits the flags
    // were really judged by. "runs" counts the lists passed in, so RunBalance's failed runs are
    // not among them.
    return {{"levels", levels},
            {"runs", runs.size()},
            {"kinds", kindRanks},
            {"thresholds",
             {{"winShare", thresholds.winShare},
              {"oneThrowShare", thresholds.oneThrowShare},
              {"attempts", thresholds.attempts},
              {"frameBudgetMs", thresholds.frameBudgetMs}}},
            {"redFlags", flagsTotal},
            {"perLevel", std::move(perLevel)}};
}

// ---- the charts and the page -------------------------------------------------------------

namespace {

// Gives one value per level in report order, so it lines up with the x values in BalancePlots.
// `pick` sees a const value, where operator[] requires the key to exist; BalanceOf writes the keys
// used here even when their value is null. `scale` turns a share into percent and leaves NaN as
// NaN.
std::vector<double> Column(const nlohmann::json& report,
                           const std::function<nlohmann::json(const nlohmann::json&)>& pick,
                           double scale = 1.0) {
    std::vector<double> values;
    for (const nlohmann::json& level : report.at("perLevel"))
        values.push_back(Number(pick(level)) * scale);
    return values;
}

// Flagged when a level's flags mention `about` (any flag when empty).
std::vector<bool> Flagged(const nlohmann::json& report, std::string_view about = {}) {
    std::vector<bool> flagged;
    for (const nlohmann::json& level : report.at("perLevel")) {
        bool any = false;
        for (const nlohmann::json& flag : level.at("flags"))
            any = any || about.empty() || flag.get<std::string>().find(about) != std::string::npos;
        flagged.push_back(any);
    }
    return flagged;
}

}  // namespace

// The order of the add calls is the order of the charts on the page.
std::vector<std::pair<std::string, std::string>> BalancePlots(const nlohmann::json& report) {
    std::vector<double> x;
    for (const nlohmann::json& level : report.at("perLevel"))
        x.push_back(level.at("level").get<double>());
    // Only the two limits that are drawn as lines are read from the report; the other members keep
    // their defaults and are not used here.
    const BalanceThresholds thresholds{
        .winShare = report.at("thresholds").at("winShare").get<double>(),
        .frameBudgetMs = report.at("thresholds").at("frameBudgetMs").get<double>()};
    std::vector<std::pair<std::string, std::string>> plots;
    // Gives each chart the same x values. File names must end in ".svg", as BalancePage cuts four
    // characters off to get the figure's id.
    const auto add = [&](const std::string& file, Plot plot) {
        plot.x = x;
        plots.emplace_back(file, SvgOf(plot));
    };

    add("money.svg",
        {.title = "Money before each level, the next stickman's price and the reward",
         .xLabel = "level",
         .yLabel = "coins",
         .series = {
             {.name = "money before (mean)",
              .y = Column(report, [](const auto& l) { return l["moneyBefore"]; })},
             {.name = "next stickman's price",
              .y = Column(report, [](const auto& l) { return l["nextPrice"]; })},
             {.name = "reward", .y = Column(report, [](const auto& l) { return l["reward"]; })}}});
    // Names in rank order: the first belongs to value 1, as rankOf counts from 1.
    std::vector<std::string> kinds;
    for (const nlohmann::json& kind : report.at("kinds"))
        kinds.push_back(kind.get<std::string>());
    add("kinds.svg",
        {.title = "Highest kind taken into the throw phase",
         .xLabel = "level",
         .yLabel = "kind",
         .series = {{.name = "mean over runs",
                     .y = Column(report, [](const auto& l) { return l["highestKind"]["mean"]; })},
                    {.name = "highest of any run",
                     .y = Column(report, [](const auto& l) { return l["highestKind"]["max"]; })}},
         .yNames = kinds});
    // Marks a level with any flag at all, while the later charts mark only the flag that concerns
    // them.
    add("attempts.svg",
        {.title = "Attempts and throws per level won (mean)",
         .xLabel = "level",
         .yLabel = "count",
         .series = {{.name = "attempts",
                     .y = Column(report, [](const auto& l) { return l["attempts"]["mean"]; }),
                     .bars = true},
                    {.name = "throws",
                     .y = Column(report, [](const auto& l) { return l["throws"]["mean"]; }),
                     .bars = true}},
         .flagged = Flagged(report)});
    // The win rate is stored as a share from 0 to 1. Values and limit are both multiplied by 100,
    // so that they stay on the same percent axis.
    add("winrate.svg", {.title = "Runs that won the level, of those that reached it",
                        .xLabel = "level",
                        .yLabel = "%",
                        .series = {{.name = "win rate",
                                    .y = Column(
                                        report, [](const auto& l) { return l["winRate"]; }, 100.0),
                                    .colour = "#2a9d5c",
                                    .bars = true}},
                        .limit = 100.0 * thresholds.winShare,
                        .limitLabel = fmt::format("{:.0f} %", 100.0 * thresholds.winShare),
                        .flagged = Flagged(report, "runs that reached")});
    // Drawn as the records give the values, without scaling. The marks show levels flagged for
    // wins with a single throw.
    add("destruction.svg",
        {.title = "Share of the structure each throw knocks down (mean)",
         .xLabel = "level",
         .yLabel = "% per throw",
         .series = {{.name = "destruction per throw",
                     .y = Column(report, [](const auto& l) { return l["destructionPerThrow"]; }),
                     .colour = "#8e44ad",
                     .bars = true}},
         .flagged = Flagged(report, "one throw")});
    add("frames.svg",
        {.title = "Frame cost per level (CPU of the game's thread)",
         .xLabel = "level",
         .yLabel = "ms",
         .series = {{.name = "mean",
                     .y = Column(report, [](const auto& l) { return l["frameMs"]["mean"]; })},
                    {.name = "p99 (median run)",
                     .y = Column(report, [](const auto& l) { return l["frameMs"]["p99"]; })}},
         .limit = thresholds.frameBudgetMs,
         .limitLabel = fmt::format("budget {:g} ms", thresholds.frameBudgetMs),
         .flagged = Flagged(report, "budget")});
    return plots;
}

// The charts are embedded as SVG text and the styles are inline, so the page does not load the
// files in plots/.
std::string BalancePage(const nlohmann::json& report) {
    std::ostringstream page;
    const int flags = report.at("redFlags").get<int>();
    page << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
            "<title>Stickfling balance</title>\n<style>\n"
            "body{font-family:Helvetica,Arial,sans-serif;margin:24px;color:#222;background:#f6f6f4}"
            "\n"
            ".plots{display:flex;flex-wrap:wrap;gap:16px}.plots figure{margin:0}.plots "
            "svg{border:1px solid #ddd}\n"
            "table{border-collapse:collapse;margin-top:20px;font-size:13px;background:#fff}\n"
            "td,th{border:1px solid #ddd;padding:3px 8px;text-align:right}\n"
            "tr.flagged td{background:#fde2df}.flag{color:#c0392b;text-align:left}\n"
            ".ok{color:#2a9d5c}\n</style></head><body>\n";
    page << fmt::format("<h1>Balance: {} levels, {} runs</h1>\n", report.at("levels").get<int>(),
                        report.at("runs").get<int>());
    const nlohmann::json& t = report.at("thresholds");
    page << fmt::format(
        "<p>The autoplay bot played the first {} levels from a fresh save once per seed. A level "
        "is flagged red when it is won in fewer than {:.0f} % of the runs that reached it, won "
        "with one throw in more than {:.0f} % of the runs, needs more than {:g} attempts on "
        "average, or its frame cost (99th percentile, median run) is over {:g} ms.</p>\n",
        report.at("levels").get<int>(), 100.0 * t.at("winShare").get<double>(),
        100.0 * t.at("oneThrowShare").get<double>(), t.at("attempts").get<double>(),
        t.at("frameBudgetMs").get<double>());
    page << (flags == 0 ? std::string("<p class=\"ok\" id=\"summary\">No red flags.</p>\n")
                        : fmt::format("<p class=\"flag\" id=\"summary\">{} red flag{}.</p>\n",
                                      flags, flags == 1 ? "" : "s"));
    page << "<div class=\"plots\">\n";
    // The id is the file name without its ending: "money.svg" becomes "money".
    for (const auto& [file, svg] : BalancePlots(report))
        page << "<figure id=\"" << file.substr(0, file.size() - 4) << "\">" << svg << "</figure>\n";
    page << "</div>\n<table><tr><th>level</th><th>reached</th><th>won</th><th>attempts</th>"
            "<th>throws</th><th>money before</th><th>price</th><th>reward</th>"
            "<th>highest kind</th><th>% per throw</th><th>frame p99 ms</th><th>flags</th></tr>\n";
    // A number that was not seen shows as a dash. Others print as in the JSON, so the rounding
    // done by Value is what the reader sees.
    const auto cell = [](const nlohmann::json& value) {
        return value.is_null() ? std::string("–") : value.dump();
    };
    for (const nlohmann::json& level : report.at("perLevel")) {
        // An empty text also means the row gets no red class. Flags and kind names are escaped
        // because they go straight into the markup, and kind names come from the content's files.
        std::string flagText;
        for (const nlohmann::json& flag : level.at("flags"))
            flagText += (flagText.empty() ? "" : "; ") + EscapedXml(flag.get<std::string>());
        page << fmt::format(
            "<tr{}><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td>"
            "<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td class=\"flag\">{}</td></tr>\n",
            flagText.empty() ? "" : " class=\"flagged\"", level.at("level").get<int>(),
            level.at("reached").get<int>(), level.at("won").get<int>(),
            cell(level.at("attempts").at("mean")), cell(level.at("throws").at("mean")),
            cell(level.at("moneyBefore")), cell(level.at("nextPrice")), cell(level.at("reward")),
            EscapedXml(level.at("highestKind").at("name").get<std::string>()),
            cell(level.at("destructionPerThrow")), cell(level.at("frameMs").at("p99")), flagText);
    }
    page << "</table>\n</body></html>\n";
    return page.str();
}

int RunBalance(const BalanceOptions& given, std::ostream& out) {
    // A copy, since contentDir is pointed at the report's own content folder below and the
    // caller's options must stay as they are.
    BalanceOptions options = given;
    std::filesystem::create_directories(options.out / "plots");
    // Every run plays the same content, kept with the report, even if the source tree changes
    // while the runs go on.
    const std::filesystem::path content = std::filesystem::absolute(options.out / "content");
    // Files deleted from the source would otherwise live on in the copy, and the recursive copy
    // fails on files that already exist. The source must not be this folder itself, as it is
    // emptied before it is read.
    std::filesystem::remove_all(content);
    std::filesystem::copy(options.contentDir, content, std::filesystem::copy_options::recursive);
    options.contentDir = content;
    // Read from the copy, so that the ranks belong to the same merge rules the runs play.
    const std::vector<std::string> kinds = KindRanks(options.contentDir);
    const auto started = std::chrono::steady_clock::now();

    std::vector<RunningProcess> running;
    std::map<int, int> statusOf;
    int next = 1;
    // Fills the free places, then waits for one process to end. With 4 jobs, seeds 1 to 4 start
    // together and seed 5 starts when the first of them ends. Jobs must be at least 1: with 0
    // nothing starts, and waitpid fails for want of a child. With 0 runs the loop is skipped.
    while (next <= options.runs || !running.empty()) {
        while (next <= options.runs && static_cast<int>(running.size()) < options.jobs)
            running.push_back(Start(options, next++));
        int status = 0;
        // Blocks until any child of this process ends, in whatever order they finish. A pid that
        // is not in the list is passed over below.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0)
            throw std::runtime_error(
                fmt::format("--balance: waiting for a run: {}", std::strerror(errno)));
        const auto at = std::find_if(running.begin(), running.end(),
                                     [done](const RunningProcess& p) { return p.pid == done; });
        if (at == running.end())
            continue;
        const int seed = at->seed;
        running.erase(at);
        // Without further options waitpid reports only children that have ended, so one that did
        // not exit was killed by a signal. It gets 128 plus the signal's number, as in a shell:
        // signal 11 gives 139. The entry is made before the progress line, which uses the map's
        // size as its count of ended runs.
        statusOf[seed] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        out << fmt::format("stickfling: balance run {} of {} (seed {}) ended: {} levels won{}\n",
                           statusOf.size(), options.runs, seed,
                           ReadRecords(RunDir(options.out, seed) / "levels.jsonl").size(),
                           statusOf[seed] == 0 ? "" : ", status " + std::to_string(statusOf[seed]))
            << std::flush;
    }

    // A run either wins its levels (status 0) or the bot gives up (3); any other end is a run
    // that could not play (bad content, a crash), which says nothing of the levels: it is left
    // out of the numbers, named, and makes the report's status 1.
    std::vector<std::vector<nlohmann::json>> runs;
    // Holds every run, failed ones too, while `runs` holds only those that count.
    nlohmann::json runSummaries = nlohmann::json::array();
    int failed = 0;
    // Goes by seed and not by order of finishing, so the report does not depend on which process
    // was faster.
    for (int seed = 1; seed <= options.runs; ++seed) {
        const std::filesystem::path dir = RunDir(options.out, seed);
        const int status = statusOf[seed];
        const bool played = status == 0 || status == 3;
        std::vector<nlohmann::json> records = ReadRecords(dir / "levels.jsonl");
        // The record count has to be taken here, before the records are moved into `runs` below.
        runSummaries.push_back(
            {{"seed", seed},
             {"levelsWon", records.size()},
             {"exitStatus", status},
             {"counted", played},
             {"stopped", status == 0 ? std::string() : GaveUpIn(dir / "console.txt")}});
        if (played) {
            runs.push_back(std::move(records));
        } else {
            ++failed;
            out << fmt::format(
                "stickfling: balance run of seed {} failed (status {}): {}; left "
                "out of the report (its console: {})\n",
                seed, status, runSummaries.back()["stopped"].get<std::string>(),
                (dir / "console.txt").string());
        }
    }
    nlohmann::json report = BalanceOf(runs, options.levels, kinds);
    // These three fields are added only here; the charts and the page do not read them, so a
    // document straight from BalanceOf works for both.
    report["runsFailed"] = failed;
    // Whole seconds on a clock that does not jump when the system time is set. Counting starts
    // after the content has been copied.
    report["seconds"] = std::round(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    report["runsPlayed"] = std::move(runSummaries);

    const auto write = [](const std::filesystem::path& file, const std::string& text) {
        std::ofstream stream(file, std::ios::binary | std::ios::trunc);
        stream << text;
        // Flushed before the check, because a full disk may show only when the buffer is really
        // written. A file that could not be opened fails the same check.
        stream.flush();
        if (!stream)
            throw std::runtime_error(file.string() + ": cannot be written");
    };
    write(options.out / "balance.json", report.dump(2) + "\n");
    // The page below draws its charts anew from the same report, so these files and the embedded
    // charts match.
    for (const auto& [file, svg] : BalancePlots(report))
        write(options.out / "plots" / file, svg);
    write(options.out / "index.html", BalancePage(report));
    const int flags = report.at("redFlags").get<int>();
    out << fmt::format(
        "stickfling: balance report of {} levels over {} runs in {}: {} red flag{} "
        "({} s)\n",
        options.levels, options.runs - failed, (options.out / "index.html").string(), flags,
        flags == 1 ? "" : "s", report["seconds"].get<double>());
    // Red flags do not affect the result: a report full of them still returns 0 when every run
    // could play.
    return failed;
}

}  // namespace App
