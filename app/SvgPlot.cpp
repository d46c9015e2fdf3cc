/*
 * Turns a plot's numbers into one SVG string, built by appending text. The value range and y ticks
 * are settled first, because the two mappings from data to pixels depend on them; the elements are
 * then written back to front, since SVG paints later elements over earlier ones: bands, grid,
 * labels, axes, series with their legend, limit line. Tick steps and XML escaping are also offered
 * on their own. Nothing is kept between calls.
 */
#include "app/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace App {

namespace {

constexpr const char* kPalette[] = {"#2f6fdf", "#e08a1e", "#2a9d5c",
                                    "#8e44ad", "#c0392b", "#16a2b8"};
// Pixels kept free around the plot area. The bottom margin holds three rows below the axis: the x
// labels at 16, the axis label at 34 and the legend at 48.
constexpr double kLeft = 64.0, kRight = 16.0, kTop = 34.0, kBottom = 58.0;

// "1200", "0.25", "1.5k" for tick labels.
std::string Number(double value) {
    // The shortening to k begins at 10000, so 1500 stays "1500", while 12345 gives round(123.45) /
    // 10 = 12.3 and reads "12.3k".
    const double size = std::abs(value);
    if (size >= 10000.0)
        return fmt::format("{:g}k", std::round(value / 100.0) / 10.0);
    if (size == std::floor(size))
        return fmt::format("{:.0f}", value);
    return fmt::format("{:g}", std::round(value * 1000.0) / 1000.0);
}

}  // namespace

std::string EscapedXml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an entity just written is not escaped again.
    // Single quotes pass through unchanged, so an attribute holding the result needs double
    // quotes.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::vector<double> AxisTicks(double low, double high, int count) {
    // Written as a negation so that NaN bounds are caught as well as an empty or reversed range;
    // the logarithm below needs a positive width.
    if (!(high > low))
        high = low + 1.0;
    const double rough = (high - low) / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // Takes the first round step not below the rough one. For 0 to 320 with a count of 5, rough is
    // 64 and power 10; 10, 20 and 50 are too small, so the step is 100 and the ticks are 0, 100,
    // 200 and 300.
    for (double factor : {1.0, 2.0, 5.0, 10.0})
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    std::vector<double> ticks;
    // Starts at the first multiple of the step inside the range. The tiny tolerances keep an end
    // tick that rounding has pushed just outside, and a tick that should be zero is stored as
    // exactly 0.
    for (double tick = std::ceil(low / step - 1e-9) * step; tick <= high + step * 1e-9;
         tick += step)
        ticks.push_back(std::abs(tick) < step * 1e-9 ? 0.0 : tick);
    return ticks;
}

std::string SvgOf(const Plot& plot) {
    const double width = plot.width, height = plot.height;
    const double plotWidth = width - kLeft - kRight, plotHeight = height - kTop - kBottom;

    double xLow = std::numeric_limits<double>::infinity(), xHigh = -xLow;
    for (double x : plot.x) {
        xLow = std::min(xLow, x);
        xHigh = std::max(xHigh, x);
    }
    if (plot.x.empty())
        xLow = 0.0, xHigh = 1.0;
    double yLow = std::numeric_limits<double>::infinity(), yHigh = -yLow;
    for (const PlotSeries& series : plot.series)
        for (double y : series.y)
            if (std::isfinite(y)) {
                yLow = std::min(yLow, y);
                yHigh = std::max(yHigh, y);
            }
    // The limit widens the range, so its line stays inside the plot even when every value lies far
    // below or above it.
    if (plot.limit) {
        yLow = std::min(yLow, *plot.limit);
        yHigh = std::max(yHigh, *plot.limit);
    }
    // Still infinite here means there was neither a finite value nor a limit.
    if (!std::isfinite(yLow))
        yLow = 0.0, yHigh = 1.0;
    if (plot.fromZero)
        yLow = std::min(yLow, 0.0);
    std::vector<double> yTicks = AxisTicks(yLow, yHigh, 5);
    if (!plot.yNames.empty()) {
        yTicks.clear();
        // One tick more than there are names: tick 0 is the unlabelled base line, and tick i
        // carries name i - 1.
        for (std::size_t i = 0; i <= plot.yNames.size(); ++i)
            yTicks.push_back(static_cast<double>(i));
    }
    // Ticks can lie outside the data: named ones run up to the number of names, and a range of 0
    // to 0 gets ticks up to 1. The range must cover them and must not be empty, as yOf divides by
    // its height.
    yLow = std::min(yLow, yTicks.front());
    yHigh = std::max(yHigh, yTicks.back());
    if (!(yHigh > yLow))
        yHigh = yLow + 1.0;

    // Each x owns a slot; bars fill most of it, lines pass through its middle.
    const std::size_t slots = std::max<std::size_t>(plot.x.size(), 1);
    // With the default width of 640 the plot is 560 wide, so four x values get slots of 140 and
    // the first centre is at 64 + 70 = 134.
    const double slot = plotWidth / static_cast<double>(slots);
    const auto xOf = [&](std::size_t i) { return kLeft + slot * (static_cast<double>(i) + 0.5); };
    // SVG's y grows downwards, so yHigh maps to the top edge and yLow to the bottom one.
    const auto yOf = [&](double y) { return kTop + plotHeight * (yHigh - y) / (yHigh - yLow); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} "
        "{1}\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"11\">\n"
        "<rect width=\"{0}\" height=\"{1}\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"20\" font-size=\"14\" font-weight=\"bold\" fill=\"#222\">{3}</text>\n",
        plot.width, plot.height, kLeft, EscapedXml(plot.title));

    for (std::size_t i = 0; i < plot.flagged.size() && i < plot.x.size(); ++i)
        if (plot.flagged[i])
            svg += fmt::format(
                "<rect class=\"flag\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" "
                "fill=\"#e74c3c\" fill-opacity=\"0.22\"/>\n",
                kLeft + slot * static_cast<double>(i), kTop, slot, plotHeight);

    for (double tick : yTicks) {
        const double y = yOf(tick);
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1:.1f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e3e3e3\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#555\">{5}</text>\n",
            kLeft, kLeft + plotWidth, y, kLeft - 6, y + 4,
            plot.yNames.empty() ? Number(tick)
            : tick >= 1.0       ? EscapedXml(plot.yNames[static_cast<std::size_t>(tick) - 1])
                                : std::string());
    }
    // About a dozen x labels at most, on round levels.
    const std::size_t every = std::max<std::size_t>(
        1, static_cast<std::size_t>(AxisTicks(0, static_cast<double>(slots), 12)[1]));
    // Beyond 12 positions the x value itself, not its index, decides: 30 positions give a step of
    // 5, so 5, 10, 15 and so on are labelled.
    for (std::size_t i = 0; i < plot.x.size(); ++i)
        if (plot.x.size() <= 12 || static_cast<std::size_t>(plot.x[i]) % every == 0)
            svg += fmt::format(
                "<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\" fill=\"#555\">{}</text>\n",
                xOf(i), kTop + plotHeight + 16, Number(plot.x[i]));
    svg += fmt::format(
        "<line x1=\"{0}\" x2=\"{0}\" y1=\"{1}\" y2=\"{2:.1f}\" stroke=\"#888\"/>\n"
        "<line x1=\"{0}\" x2=\"{3:.1f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#888\"/>\n"
        "<text x=\"{4:.1f}\" y=\"{5:.1f}\" text-anchor=\"middle\" fill=\"#333\">{6}</text>\n"
        "<text transform=\"translate(14 {7:.1f}) rotate(-90)\" text-anchor=\"middle\" "
        "fill=\"#333\">{8}</text>\n",
        kLeft, kTop, kTop + plotHeight, kLeft + plotWidth, kLeft + plotWidth / 2,
        kTop + plotHeight + 34, EscapedXml(plot.xLabel), kTop + plotHeight / 2,
        EscapedXml(plot.yLabel));

    // Counted ahead of drawing, because the bars of one slot share its width.
    std::size_t barSeries = 0;
    for (const PlotSeries& series : plot.series)
        barSeries += series.bars ? 1 : 0;
    std::size_t barIndex = 0;
    double legendX = kLeft;
    const double legendY = height - 10;
    for (std::size_t s = 0; s < plot.series.size(); ++s) {
        const PlotSeries& series = plot.series[s];
        // The palette goes by the series' position, including those with a colour of their own,
        // and repeats after its last entry.
        const std::string colour =
            series.colour.empty() ? kPalette[s % std::size(kPalette)] : series.colour;
        if (series.bars) {
            // Bars fill 80% of a slot, with a tenth free on either side: two bar series in a slot
            // of 140 get 56 each.
            const double barWidth = 0.8 * slot / static_cast<double>(barSeries);
            // Bars grow from zero, or from the nearest edge of the axis when zero is outside it.
            const double zero = yOf(std::clamp(0.0, yLow, yHigh));
            for (std::size_t i = 0; i < series.y.size() && i < plot.x.size(); ++i) {
                if (!std::isfinite(series.y[i]))
                    continue;
                const double x = kLeft + slot * static_cast<double>(i) + 0.1 * slot +
                                 barWidth * static_cast<double>(barIndex);
                // A negative value's bar hangs down from the zero line, so its top is that line;
                // SVG rectangles need the upper edge and a positive height.
                const double top = std::min(zero, yOf(series.y[i]));
                svg += fmt::format(
                    "<rect class=\"bar\" x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" "
                    "height=\"{:.1f}\" fill=\"{}\"><title>{} {}: {}</title></rect>\n",
                    x, top, std::max(barWidth - 0.5, 0.5), std::abs(zero - yOf(series.y[i])),
                    colour, EscapedXml(plot.xLabel), Number(plot.x[i]), Number(series.y[i]));
            }
            // Advances for bar series only, so a line among them leaves no empty place.
            ++barIndex;
        } else {
            std::string points;
            // Writes the points gathered so far as one polyline and starts afresh; a missing value
            // thus splits the line instead of being bridged.
            const auto flush = [&] {
                if (!points.empty())
                    svg += fmt::format(
                        "<polyline class=\"line\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\" "
                        "points=\"{}\"/>\n",
                        colour, points);
                points.clear();
            };
            for (std::size_t i = 0; i < series.y.size() && i < plot.x.size(); ++i) {
                if (!std::isfinite(series.y[i])) {
                    flush();
                    continue;
                }
                points += fmt::format("{}{:.1f},{:.1f}", points.empty() ? "" : " ", xOf(i),
                                      yOf(series.y[i]));
                // A dot on each value, so a lone one (its neighbours missing) shows too.
                svg += fmt::format(
                    "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"2.5\" fill=\"{}\"><title>{} {}: "
                    "{}</title></circle>\n",
                    xOf(i), yOf(series.y[i]), colour, EscapedXml(plot.xLabel), Number(plot.x[i]),
                    Number(series.y[i]));
            }
            // The last stretch has no gap after it to write it out.
            flush();
        }
        if (!series.name.empty()) {
            svg += fmt::format(
                "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"12\" height=\"8\" fill=\"{}\"/>\n"
                "<text x=\"{:.1f}\" y=\"{:.1f}\" fill=\"#333\">{}</text>\n",
                legendX, legendY - 8, colour, legendX + 16, legendY, EscapedXml(series.name));
            // The text width is only estimated, at 6.5 pixels per byte of the name: "mean" moves
            // the next entry by 28 + 26 = 54.
            legendX += 28.0 + 6.5 * static_cast<double>(series.name.size());
        }
    }
    // Comes after the series so that bars do not hide it.
    if (plot.limit) {
        const double y = yOf(*plot.limit);
        svg += fmt::format(
            "<line class=\"limit\" x1=\"{0}\" x2=\"{1:.1f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" "
            "stroke=\"#c0392b\" stroke-width=\"1.5\" stroke-dasharray=\"6 4\"/>\n"
            "<text x=\"{3:.1f}\" y=\"{4:.1f}\" text-anchor=\"end\" fill=\"#c0392b\">{5}</text>\n",
            kLeft, kLeft + plotWidth, y, kLeft + plotWidth - 4, y - 4, EscapedXml(plot.limitLabel));
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace App
