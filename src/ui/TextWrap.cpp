// Balanced wrapping: greedy filling gives the line count, a search for the narrowest width
// that keeps that count gives the breaks.
#include "ui/TextWrap.h"

#include <algorithm>

namespace {

struct Measurer {
  TextWrap::Measure measure;
  const void* context;
  float operator()(const std::string& line) const { return measure(line, context); }
};

// Fills lines up to `limit` from the single-spaced words of `words`; the lines joined by
// '\n' go to `out` (when given), and the line count is returned.
int Greedy(const std::string& words, float limit, const Measurer& width, std::string* out) {
  int lines = 1;
  std::string line, candidate;
  size_t i = 0;
  while (i < words.size()) {
    size_t j = words.find(' ', i);
    if (j == std::string::npos) j = words.size();
    candidate = line;
    if (!candidate.empty()) candidate += ' ';
    candidate.append(words, i, j - i);
    if (!line.empty() && width(candidate) > limit) {
      if (out) *out += line + '\n';
      line.assign(words, i, j - i);
      ++lines;
    } else {
      line.swap(candidate);
    }
    i = j + 1;
  }
  if (out) *out += line;
  return lines;
}

void Paragraph(const std::string& text, float maxWidth, const Measurer& width, std::string& out) {
  // One space between words, none at the ends; the widest word is the narrowest limit.
  std::string words;
  float widest = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t j = text.find(' ', i);
    if (j == std::string::npos) j = text.size();
    if (j > i) {
      std::string word = text.substr(i, j - i);
      widest = std::max(widest, width(word));
      if (!words.empty()) words += ' ';
      words += word;
    }
    i = j + 1;
  }
  const int lines = Greedy(words, maxWidth, width, nullptr);
  float lo = widest, hi = maxWidth;
  if (lines > 1 && lo < hi)
    for (int step = 0; step < 24; ++step) {
      float mid = (lo + hi) * 0.5f;
      (Greedy(words, mid, width, nullptr) <= lines ? hi : lo) = mid;
    }
  Greedy(words, lines > 1 ? hi : maxWidth, width, &out);
}

}  // namespace

std::string TextWrap::Balance(const std::string& text, float maxWidth, Measure measure, const void* context) {
  const Measurer width{measure, context};
  std::string out;
  size_t i = 0;
  for (;;) {
    size_t j = text.find('\n', i);
    Paragraph(text.substr(i, j == std::string::npos ? std::string::npos : j - i), maxWidth, width, out);
    if (j == std::string::npos) return out;
    out += '\n';
    i = j + 1;
  }
}
