// Programs for tests that run the engine on lines of their own: each line
// is a statement marker and its text, or plain text (code PLAIN_LINE).
#pragma once
#include <string>
#include <utility>
#include <vector>

enum { PLAIN_LINE = -1 };

inline std::string Marker(int code) {
    return std::string{'\xFF', char(0xE0 + code / 16), char(0xE0 + code % 16)};
}

// The program's bytes, NUL-terminated.
inline std::vector<char> ProgramText(const std::vector<std::pair<int, std::string>>& lines) {
    std::string text;
    for (auto& l : lines) text += (l.first >= 0 ? Marker(l.first) + " " : "") + l.second + "\r\n";
    std::vector<char> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}
