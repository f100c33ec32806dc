#pragma once

#include <CLI/CLI.hpp>

#include <string>

// The checks of the command line's numeric options, whose refusals give the range as a person
// writes it ("a number of at least 0", "a whole number from 1 to 16"), never as the parser's
// limits of a type.
namespace cli {

// A number as a person writes it: 0.04, 360, -1.
std::string numberText(double value);

// A finite number from `low` to `high`; an infinite `high` means no upper limit.
CLI::Validator numberIn(double low, double high);

// A whole number from `low` to `high`.
CLI::Validator wholeNumberIn(int low, int high);

// A severity from 0 to 1, as a fraction (0.87) or a percentage (87%); a percentage is handed on
// as its fraction.
CLI::Validator severityValue();

}  // namespace cli
