#include "sheet/palette_formats/text_output.h"

#include <algorithm>
#include <cctype>

namespace sheet::palette_formats {

void append(std::vector<std::uint8_t>& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::string padded(int value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

std::string oneLine(const std::string& name) {
    std::string out = name;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); },
        ' ');
    return out;
}

}  // namespace sheet::palette_formats
