/*
 * Splits palette text into numbered, trimmed, non-blank lines, one at a time. Each Line and the
 * reader itself are views into the caller's buffer, which must outlive them. TextLines keeps the
 * unread rest and a line counter, and next advances both. firstLineIs runs a fresh reader to test
 * a signature.
 */
#include "sheet/palette_formats/text_lines.h"

#include <cctype>

namespace sheet::palette_formats {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

}  // namespace

bool isSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view textOf(const std::uint8_t* bytes, std::size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

TextLines::TextLines(std::string_view text) : m_rest(text) {
    if (startsWith(m_rest, kUtf8Mark)) {
        m_rest.remove_prefix(kUtf8Mark.size());
    }
}

std::optional<Line> TextLines::next() {
    while (!m_rest.empty()) {
        const auto end = m_rest.find_first_of("\r\n");
        const std::string_view raw = m_rest.substr(0, end);
        // A CR directly followed by LF is one line ending, and a lone CR or LF is also one ending,
        // so "\n\r" counts as two.
        std::size_t skip = end == std::string_view::npos ? m_rest.size() : end + 1;
        if (end != std::string_view::npos && m_rest[end] == '\r' && end + 1 < m_rest.size() &&
            m_rest[end + 1] == '\n') {
            ++skip;
        }
        m_rest.remove_prefix(skip);
        ++m_number;
        if (const std::string_view line = trim(raw); !line.empty()) {
            return Line{m_number, line};
        }
    }
    return std::nullopt;
}

bool firstLineIs(std::string_view text, std::string_view signature) {
    TextLines lines(text);
    const std::optional<Line> first = lines.next();
    return first && first->text == signature;
}

}  // namespace sheet::palette_formats
