// Line breaking for the screens' texts: by width, with the lines of a paragraph kept even,
// so a wrapped sentence never ends on one lone word.
#pragma once
#include <string>

class TextWrap {
 public:
  // Width of one line of text; `context` is what the caller passed along.
  using Measure = float (*)(const std::string& line, const void* context);

  // Breaks `text` at spaces into lines no wider than maxWidth (a single word wider than that
  // keeps a line of its own), in as few lines as greedy filling needs, then evens them out:
  // the narrowest width that still needs no more lines decides the breaks. A '\n' in the
  // text always starts a new line.
  static std::string Balance(const std::string& text, float maxWidth, Measure width, const void* context);
};
