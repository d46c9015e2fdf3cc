#pragma once
// SvgPlot: the few line and bar charts the balance report draws, as standalone SVG text (no
// plotting library: a page of them opens in any browser, and a single chart is a file of its
// own that the README can show).
//
//     App::Plot plot{.title = "Money before each level", .xLabel = "level", .yLabel = "coins"};
//     plot.x = {1, 2, 3};
//     plot.series.push_back({.name = "mean", .y = {0, 126, 320}});
//     std::string svg = App::SvgOf(plot);
//
// Values that are not finite (NaN: a level no run reached) leave a gap in a line and no bar.
// `flagged` x positions get a red band behind them, so a designer sees the faulty levels at a
// glance; `limit` draws a dashed horizontal line (a budget, a share that must be reached).

#include <optional>
#include <string>
#include <vector>

namespace App {

struct PlotSeries {
    std::string name;
    std::vector<double> y;
    // A CSS colour; empty: the next of the plot's palette.
    std::string colour;
    // Bars instead of a line (bars of several series stand side by side).
    bool bars = false;
};

struct Plot {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<double> x;
    std::vector<PlotSeries> series;
    // A dashed level line and its label ("budget 4 ms").
    std::optional<double> limit;
    std::string limitLabel;
    // One per x: true draws a red band behind that x.
    std::vector<bool> flagged;
    // Names for the whole numbers 1, 2, ... of the y axis (kinds by rank), in place of numbers.
    std::vector<std::string> yNames;
    // The y axis starts at 0 unless a value is below it.
    bool fromZero = true;
    int width = 640;
    int height = 300;
};

// The chart as an <svg> element with its own size and fonts (a file of its own, or inlined).
std::string SvgOf(const Plot& plot);

// Text made safe inside XML or HTML (&, <, > and ").
std::string EscapedXml(const std::string& text);

// Round steps for an axis from `low` to `high`: 1, 2 or 5 times a power of ten, about `count`.
std::vector<double> AxisTicks(double low, double high, int count);

}  // namespace App
