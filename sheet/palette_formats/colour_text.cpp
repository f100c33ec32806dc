/*
 * Parses and prints the decimal and hex colour text of the palette formats. For decimal colours,
 * nextToken trims the text and cuts off one token at a time, and parseNumber accepts a token only
 * if it is all digits. Hex colours are checked for length and digits before hexByte reads the last
 * six. Each parser returns nothing on bad input and leaves the refusal to its caller.
 */
#include "sheet/palette_formats/colour_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstddef>

#include "sheet/palette_formats/text_lines.h"

namespace sheet::palette_formats {

namespace {

// Hex digits of a colour: RRGGBB, and AARRGGBB with the alpha first.
constexpr std::size_t kRgbDigits = 6;
constexpr std::size_t kArgbDigits = 8;

std::optional<std::uint8_t> hexByte(std::string_view two) {
    std::uint8_t value = 0;
    const auto [end, error] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    if (error != std::errc{} || end != two.data() + two.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<unsigned> parseNumber(std::string_view token) {
    unsigned value = 0;
    const auto* first = token.data();
    const auto* last = token.data() + token.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // from_chars also fails on a sign, a space or a value beyond unsigned; `end != last` refuses
    // trailing text such as "12a".
    if (error != std::errc{} || end != last || token.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string_view nextToken(std::string_view& text) {
    text = trim(text);
    const auto end = std::find_if(text.begin(), text.end(), isSpace);
    const auto length = static_cast<std::size_t>(end - text.begin());
    const std::string_view token = text.substr(0, length);
    // Leaves `text` at the white space after the token, which the next call trims; at the end the
    // token is empty, and parseNumber refuses it.
    text.remove_prefix(length);
    return token;
}

std::optional<Rgb> parseColour(std::string_view text, bool withAlpha) {
    std::array<std::uint8_t, 4> rgba{};
    for (std::size_t i = 0; i < (withAlpha ? 4u : 3u); ++i) {
        const auto value = parseNumber(nextToken(text));
        if (!value || *value > kMaxComponent) {
            return std::nullopt;
        }
        // The alpha is read into rgba[3] only to be range-checked, and it is not returned.
        rgba[i] = static_cast<std::uint8_t>(*value);
    }
    return Rgb{rgba[0], rgba[1], rgba[2]};
}

std::optional<Rgb> parseHexColour(std::string_view text, bool withAlpha) {
    if (text.size() != kRgbDigits && !(withAlpha && text.size() == kArgbDigits)) {
        return std::nullopt;
    }
    if (!std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })) {
        return std::nullopt;
    }
    // Keeps the last six digits, so "80FF8000" drops the alpha "80" and gives red 0xFF, green 0x80
    // and blue 0x00. The digit check above means each hexByte has a value.
    text.remove_prefix(text.size() - kRgbDigits);
    const auto red = hexByte(text.substr(0, 2));
    const auto green = hexByte(text.substr(2, 2));
    const auto blue = hexByte(text.substr(4, 2));
    return Rgb{*red, *green, *blue};
}

std::string hexDigits(std::uint8_t value, bool capitals) {
    const char* digits = capitals ? "0123456789ABCDEF" : "0123456789abcdef";
    constexpr int kNibble = 4;
    constexpr std::uint8_t kNibbleMask = 0xF;
    return {digits[value >> kNibble], digits[value & kNibbleMask]};
}

}  // namespace sheet::palette_formats
