// Balanced wrapping: greedy filling gives the line count, a search for the narrowest width
// that keeps that count gives the breaks.
#include "ui/TextWrap.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  size_t i = 0;
  for (;;) {
    size_t j = text.find(by, i);
    out.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
    if (j == std::string::npos) return out;
    i = j + 1;
  }
}

std::vector<std::string> Greedy(const std::vector<std::string>& words, float limit, const TextWrap::Measure& width) {
  std::vector<std::string> lines;
  std::string line;
  for (const auto& w : words) {
    std::string candidate = line.empty() ? w : line + " " + w;
    if (!line.empty() && width(candidate) > limit) {
      lines.push_back(line);
      line = w;
    } else {
      line = candidate;
    }
  }
  lines.push_back(line);
  return lines;
}

std::string Paragraph(const std::string& text, float maxWidth, const TextWrap::Measure& width) {
  std::vector<std::string> words;
  for (auto& w : Split(text, ' '))
    if (!w.empty()) words.push_back(w);
  if (words.empty()) return "";
  std::vector<std::string> lines = Greedy(words, maxWidth, width);
  if (lines.size() > 1) {
    // Narrow the limit while the count holds; the widest word is the floor.
    float lo = 0, hi = maxWidth;
    for (const auto& w : words) lo = std::max(lo, width(w));
    if (lo < hi) {
      for (int step = 0; step < 24; ++step) {
        float mid = (lo + hi) * 0.5f;
        if (Greedy(words, mid, width).size() <= lines.size())
          hi = mid;
        else
          lo = mid;
      }
      lines = Greedy(words, hi, width);
    }
  }
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

}  // namespace

std::string TextWrap::Balance(const std::string& text, float maxWidth, const Measure& width) {
  std::string out;
  auto paragraphs = Split(text, '\n');
  for (size_t i = 0; i < paragraphs.size(); ++i) out += (i ? "\n" : "") + Paragraph(paragraphs[i], maxWidth, width);
  return out;
}
