#include "cli/number_options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "sheet/colour_vision.h"

namespace cli {

namespace {

constexpr double kPercent = 100.0;

// The whole of `text` as a finite number, or nothing.
std::optional<double> finiteNumber(const std::string& text) {
    std::istringstream in(text);
    double value = 0;
    in >> value;
    if (text.empty() || in.fail() || !in.eof() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string rangeText(const char* kind, double low, double high) {
    if (std::isinf(high)) {
        return std::string(kind) + " of at least " + numberText(low);
    }
    return std::string(kind) + " from " + numberText(low) + " to " + numberText(high);
}

}  // namespace

std::string numberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

CLI::Validator numberIn(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) {
            const std::optional<double> value = finiteNumber(text);
            if (!value || *value < low || *value > high) {
                return text + " is not " + rangeText("a number", low, high);
            }
            return std::string{};
        },
        "NUMBER");
}

CLI::Validator wholeNumberIn(int low, int high) {
    return CLI::Validator(
        [low, high](std::string& text) {
            int value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, error] = std::from_chars(text.data(), end, value);
            if (text.empty() || error != std::errc{} || stop != end || value < low ||
                value > high) {
                return text + " is not " + rangeText("a whole number", low, high);
            }
            return std::string{};
        },
        "N");
}

CLI::Validator severityValue() {
    return CLI::Validator(
        [](std::string& text) {
            const bool percent = !text.empty() && text.back() == '%';
            std::optional<double> value =
                finiteNumber(percent ? text.substr(0, text.size() - 1) : text);
            if (value && percent) {
                *value /= kPercent;
            }
            if (!value || *value < 0 || *value > sheet::kFullSeverity) {
                return text + " is not a severity from 0 to 1, or from 0% to 100%";
            }
            if (percent) {
                char fraction[32];
                std::snprintf(fraction, sizeof fraction, "%.17g", *value);
                text = fraction;
            }
            return std::string{};
        },
        "SEVERITY");
}

}  // namespace cli
