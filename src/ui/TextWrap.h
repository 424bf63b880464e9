// Line breaking for the screens' texts: by width, with the lines of a paragraph kept even,
// so a wrapped sentence never ends on one lone word.
#pragma once
#include <functional>
#include <string>

class TextWrap {
 public:
  using Measure = std::function<float(const std::string&)>;

  // Breaks `text` at spaces into lines no wider than maxWidth (a single word wider than that
  // keeps a line of its own), in as few lines as greedy filling needs, then evens them out:
  // the narrowest width that still needs no more lines decides the breaks. A '\n' in the
  // text always starts a new line.
  static std::string Balance(const std::string& text, float maxWidth, const Measure& width);
};
