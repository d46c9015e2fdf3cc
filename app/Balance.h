#pragma once
// The balance report of `stickfling --balance [--levels 60] [--runs 20] [--jobs 4] --out DIR`:
// the autoplay bot plays the first `levels` levels from a fresh save once for each seed 1 to
// `runs`, each run a headless process of its own (`jobs` at a time), and the runs' per-level
// records (Autoplay.h) become DIR/balance.json and DIR/index.html, a page of charts (SvgPlot.h;
// each also written to DIR/plots/) with the levels that break a rule flagged in red:
//   won in fewer than 90 % of the runs that reached it;
//   won with a single throw in more than a quarter of the runs;
//   won in more than 3 attempts on average;
//   a frame's cost (thread CPU, the median run's 99th percentile) over the 4 ms budget.
// Each run's save, records and console are kept in DIR/runs/seed-N/.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace App {

struct BalanceOptions {
    // The game to run (this executable) and the content it plays.
    std::filesystem::path executable;
    std::filesystem::path contentDir;
    std::filesystem::path out;
    int levels = 60;
    int runs = 20;
    int jobs = 4;
};

struct BalanceThresholds {
    double winShare = 0.9;
    double oneThrowShare = 0.25;
    double attempts = 3.0;
    double frameBudgetMs = 4.0;
};

// Runs the bot over the seeds and writes the report; returns the number of runs that failed to
// play (bad content, a crash: left out of the numbers). The content is copied to DIR/content
// first, and every run plays that copy. Progress goes to `out`, one line per finished run. A run
// that cannot be started throws std::runtime_error.
int RunBalance(const BalanceOptions& options, std::ostream& out);

// The report from the runs' records (each a list of Autoplay.h's level records, in the order
// played), without running anything: balance.json's document. `kindRanks` orders the kinds
// ("Baby" 1, "Teenager" 2, ...).
nlohmann::json BalanceOf(const std::vector<std::vector<nlohmann::json>>& runs, int levels,
                         const std::vector<std::string>& kindRanks,
                         const BalanceThresholds& thresholds = {});

// The page and its charts for a balance.json document; the charts by file name ("money.svg").
std::vector<std::pair<std::string, std::string>> BalancePlots(const nlohmann::json& report);
std::string BalancePage(const nlohmann::json& report);

}  // namespace App
