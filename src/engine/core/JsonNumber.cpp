// Decimal <-> binary for JSON numbers. Common cases take exact double arithmetic; the rest
// use a small big-integer, so every result is correctly rounded and no tables are needed.
#include "engine/core/JsonNumber.h"

#include <bit>
#include <cstring>

namespace engine::json_number {

namespace {

// std::bit_cast is missing from the web toolchain's library.
template <class To, class From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Unsigned big integer, little-endian 32-bit words. Big enough for 800 significant digits
// scaled by the widest exponent a double needs (about 3800 bits).
struct Big {
  static constexpr int kWords = 130;
  std::uint32_t w[kWords];
  int n = 0;  // words in use; w[n-1] != 0 unless n == 0

  Big() = default;
  Big(const Big& o) : n(o.n) { std::memcpy(w, o.w, sizeof(std::uint32_t) * std::size_t(n)); }
  Big& operator=(const Big& o) {
    n = o.n;
    std::memcpy(w, o.w, sizeof(std::uint32_t) * std::size_t(n));
    return *this;
  }

  void Set(std::uint64_t v) {
    n = 0;
    while (v) {
      w[n++] = std::uint32_t(v);
      v >>= 32;
    }
  }
  bool IsZero() const { return n == 0; }
  int BitLength() const { return n == 0 ? 0 : 32 * n - std::countl_zero(w[n - 1]); }
  void MulSmall(std::uint32_t m) {
    std::uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
      carry += std::uint64_t(w[i]) * m;
      w[i] = std::uint32_t(carry);
      carry >>= 32;
    }
    if (carry) w[n++] = std::uint32_t(carry);
  }
  void AddSmall(std::uint32_t a) {
    for (int i = 0; a && i < n; ++i) {
      w[i] += a;
      a = w[i] < a ? 1 : 0;
    }
    if (a) w[n++] = a;
  }
  void ShiftLeft(int bits) {
    if (n == 0 || bits == 0) return;
    const int words = bits / 32, rest = bits % 32;
    if (rest) {
      std::uint32_t carry = 0;
      for (int i = 0; i < n; ++i) {
        const std::uint32_t x = w[i];
        w[i] = (x << rest) | carry;
        carry = x >> (32 - rest);
      }
      if (carry) w[n++] = carry;
    }
    if (words) {
      for (int i = n - 1; i >= 0; --i) w[i + words] = w[i];
      for (int i = 0; i < words; ++i) w[i] = 0;
      n += words;
    }
  }
  void ShiftRight1() {
    for (int i = 0; i < n; ++i) w[i] = (w[i] >> 1) | (i + 1 < n ? w[i + 1] << 31 : 0);
    if (n && w[n - 1] == 0) --n;
  }
  void MulPow5(int k) {
    static constexpr std::uint32_t kPow5[] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625, 1953125,
                                              9765625, 48828125, 244140625, 1220703125};
    for (; k >= 13; k -= 13) MulSmall(kPow5[13]);
    if (k) MulSmall(kPow5[k]);
  }
  void MulPow10(int k) {
    MulPow5(k);
    ShiftLeft(k);
  }
  // this -= b, where this >= b.
  void Sub(const Big& b) {
    std::int64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
      std::int64_t x = std::int64_t(w[i]) - (i < b.n ? b.w[i] : 0) - borrow;
      borrow = x < 0;
      w[i] = std::uint32_t(x + (borrow << 32));
    }
    while (n && w[n - 1] == 0) --n;
  }
  static int Compare(const Big& a, const Big& b) {
    if (a.n != b.n) return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
  }
  // Compares a + b with c.
  static int CompareSum(const Big& a, const Big& b, const Big& c) {
    Big s = a;
    std::uint64_t carry = 0;
    const int m = a.n > b.n ? a.n : b.n;
    for (int i = 0; i < m; ++i) {
      carry += std::uint64_t(i < a.n ? a.w[i] : 0) + (i < b.n ? b.w[i] : 0);
      s.w[i] = std::uint32_t(carry);
      carry >>= 32;
    }
    s.n = m;
    if (carry) s.w[s.n++] = std::uint32_t(carry);
    return Compare(s, c);
  }
  // The top 64 bits and whether any bit below them is set.
  std::uint64_t Top64(int& shift, bool& sticky) const {
    const int bits = BitLength();
    shift = bits > 64 ? bits - 64 : 0;
    sticky = false;
    std::uint64_t top = 0;
    for (int b = bits - 1; b >= shift; --b) top = (top << 1) | ((w[b / 32] >> (b % 32)) & 1);
    for (int b = 0; b < shift && !sticky; ++b) sticky = (w[b / 32] >> (b % 32)) & 1;
    return top;
  }
};

constexpr int kMaxDigits = 800;  // more than the 767 any double's halfway point needs

// Rounds q * 2^exp2 (with `sticky` standing for nonzero bits below q) to a double, half to
// even, subnormals included. Sets `hint` to where the exact value lies from the result.
double Round(std::uint64_t q, int exp2, bool sticky, bool& overflow, std::int8_t& hint) {
  const int lz = std::countl_zero(q);
  q <<= lz;
  exp2 -= lz;
  const int top = exp2 + 63;  // exponent of the leading bit
  int drop = top >= -1022 ? 11 : -1074 - exp2;
  std::uint64_t m, rem, half;
  if (drop >= 64) {
    m = 0;
    rem = drop == 64 ? q : 1;  // beyond 64 the value is below half the smallest step
    half = drop == 64 ? std::uint64_t(1) << 63 : 2;
    if (drop > 64) sticky = true;
  } else {
    m = q >> drop;
    rem = q & ((std::uint64_t(1) << drop) - 1);
    half = std::uint64_t(1) << (drop - 1);
  }
  const bool up = rem > half || (rem == half && (sticky || (m & 1)));
  hint = rem == 0 && !sticky ? 0 : up ? -1 : 1;
  if (up) ++m;
  std::uint64_t bits;
  if (top >= -1022) {
    int e = top;
    if (m >> 53) {
      m >>= 1;
      ++e;
    }
    if (e > 1023) {
      overflow = true;
      return 0;
    }
    bits = (std::uint64_t(e + 1023) << 52) | (m & ((std::uint64_t(1) << 52) - 1));
  } else {
    bits = m;  // a carry into bit 52 is exactly the smallest normal
  }
  return BitCast<double>(bits);
}

// D * 10^exp10, D given as decimal digits (first one nonzero), correctly rounded.
double Convert(const char* digits, int count, int exp10, bool& overflow, std::int8_t& hint) {
  Big num;
  num.Set(0);
  for (int i = 0; i < count; ++i) {
    num.MulSmall(10);
    num.AddSmall(std::uint32_t(digits[i] - '0'));
  }
  if (exp10 >= 0) {
    num.MulPow10(exp10);
    int shift;
    bool sticky;
    const std::uint64_t top = num.Top64(shift, sticky);
    return Round(top, shift, sticky, overflow, hint);
  }
  Big den;
  den.Set(1);
  den.MulPow10(-exp10);
  // Scale so that the quotient has 63 or 64 bits, then divide bit by bit.
  const int k = den.BitLength() - num.BitLength() + 63;
  if (k > 0) num.ShiftLeft(k);
  else den.ShiftLeft(-k);
  den.ShiftLeft(63);
  std::uint64_t q = 0;
  for (int bit = 63; bit >= 0; --bit) {
    if (Big::Compare(num, den) >= 0) {
      num.Sub(den);
      q |= std::uint64_t(1) << bit;
    }
    den.ShiftRight1();
  }
  return Round(q, -k, !num.IsZero(), overflow, hint);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsFloatMidpoint(double a) {  // a >= 0
  const float f = float(a);
  const std::uint32_t fb = BitCast<std::uint32_t>(f);
  // Past FLT_MAX the next step up is 2^128, where float(a) gives infinity.
  const double fd = fb == 0x7F800000 ? 0x1p128 : double(f);
  if (fd == a) return false;
  const double other = fd < a ? (fb == 0x7F7FFFFF ? 0x1p128 : double(BitCast<float>(fb + 1)))
                              : double(BitCast<float>(fb - 1));
  return (fd + other) * 0.5 == a;
}

}  // namespace

float ToFloat(double d, std::int8_t hint) {
  const double a = d < 0 ? -d : d;
  if (hint == 0 || !IsFloatMidpoint(a)) return float(d);
  // The double sits exactly between two floats but the number did not: round toward it.
  std::uint64_t bits = BitCast<std::uint64_t>(a);
  bits = hint > 0 ? bits + 1 : bits - 1;
  const float f = float(BitCast<double>(bits));
  return d < 0 ? -f : f;
}

const char* Scan(const char* p, const char* end, Number& out) {
  out = Number();
  const bool neg = p < end && *p == '-';
  if (neg) ++p;
  if (p == end || !IsDigit(*p)) return p;
  char digits[kMaxDigits + 1];
  int count = 0;
  bool dropped = false;  // nonzero digits beyond kMaxDigits
  long long exp10 = 0;
  bool integer = true;
  std::uint64_t whole = 0;
  bool wholeFits = true;
  auto take = [&](char c, bool fraction) {
    if (count == 0 && c == '0') {
      if (fraction) --exp10;
      return;
    }
    if (count < kMaxDigits) {
      digits[count++] = c;
      if (fraction) --exp10;
    } else {
      dropped = dropped || c != '0';
      if (!fraction) ++exp10;
    }
  };
  if (*p == '0') {
    ++p;
  } else {
    for (; p < end && IsDigit(*p); ++p) {
      const unsigned dgt = unsigned(*p - '0');
      if (whole > (UINT64_MAX - dgt) / 10) wholeFits = false;
      else whole = whole * 10 + dgt;
      take(*p, false);
    }
  }
  if (p < end && *p == '.') {
    integer = false;
    ++p;
    if (p == end || !IsDigit(*p)) return p;
    for (; p < end && IsDigit(*p); ++p) take(*p, true);
  }
  if (p < end && (*p == 'e' || *p == 'E')) {
    integer = false;
    ++p;
    bool eneg = false;
    if (p < end && (*p == '+' || *p == '-')) eneg = *p++ == '-';
    if (p == end || !IsDigit(*p)) return p;
    long long e = 0;
    for (; p < end && IsDigit(*p); ++p)
      if (e < 100000000) e = e * 10 + (*p - '0');
    exp10 += eneg ? -e : e;
  }
  if (integer && wholeFits) {
    if (!neg) {
      if (whole <= std::uint64_t(INT64_MAX)) {
        out.kind = Number::Integer;
        out.i = std::int64_t(whole);
      } else {
        out.kind = Number::Unsigned;
        out.u = whole;
      }
      return p;
    }
    if (whole <= std::uint64_t(INT64_MAX) + 1) {
      out.kind = Number::Integer;
      out.i = whole == 0 ? 0 : -std::int64_t(whole - 1) - 1;
      return p;
    }
  }
  out.kind = Number::Float;
  double mag = 0;
  if (count > 0) {
    if (dropped) {
      digits[count++] = '1';  // stands for the dropped tail: same rounding, known direction
      --exp10;
    }
    const long long lead = count - 1 + exp10;  // decimal exponent of the first digit
    bool overflow = lead > 309;
    if (!overflow && lead >= -325) {
      bool done = false;
      if (count <= 15 && exp10 >= -22 && exp10 <= 22) {
        // Both operands exact: one IEEE operation rounds correctly.
        static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        std::uint64_t m = 0;
        for (int i = 0; i < count; ++i) m = m * 10 + unsigned(digits[i] - '0');
        mag = exp10 >= 0 ? double(m) * kPow10[exp10] : double(m) / kPow10[-exp10];
        done = !IsFloatMidpoint(mag);  // else the slow path tells which way to round a float
      }
      if (!done) mag = Convert(digits, count, int(exp10), overflow, out.hint);
    } else if (!overflow) {
      out.hint = 1;  // below the smallest double: zero
    }
    if (overflow) {
      out.kind = Number::OutOfRange;
      return p;
    }
  }
  out.d = neg ? -mag : mag;
  return p;
}

// --- writing --------------------------------------------------------------------------

namespace {

// Shortest digits of f * 2^e (f of `precision` bits, `minExp` the subnormal exponent) that
// read back to the same value under round-half-even: the free-format method with exact
// integers. Returns the digit count; the value is 0.d1d2... * 10^k.
int Shortest(std::uint64_t f, int e, int precision, int minExp, char* digits, int& k) {
  const bool even = (f & 1) == 0;
  const bool unequal = f == (std::uint64_t(1) << (precision - 1)) && e > minExp;
  Big r, s, mm, mpStore;
  Big* mp = &mm;  // the upper margin, shared with the lower unless they differ
  if (e >= 0) {
    r.Set(f);
    r.ShiftLeft(e + (unequal ? 2 : 1));
    s.Set(unequal ? 4 : 2);
    mm.Set(1);
    mm.ShiftLeft(e);
  } else {
    r.Set(f);
    r.ShiftLeft(unequal ? 2 : 1);
    s.Set(1);
    s.ShiftLeft(-e + (unequal ? 2 : 1));
    mm.Set(1);
  }
  if (unequal) {
    mpStore = mm;
    mpStore.ShiftLeft(1);
    mp = &mpStore;
  }
  const int bits = 64 - std::countl_zero(f);
  // Never above the right exponent, at most two below it.
  k = int((e + bits - 1) * 0.30102999566398114 + (e + bits - 1 > 0 ? 0.9999999999 : 0.0));
  if (k >= 0) {
    s.MulPow10(k);
  } else {
    r.MulPow10(-k);
    mm.MulPow10(-k);
    if (unequal) mpStore.MulPow10(-k);
  }
  auto high = [&] {
    const int c = Big::CompareSum(r, *mp, s);
    return even ? c >= 0 : c > 0;
  };
  while (high()) {
    s.MulSmall(10);
    ++k;
  }
  int count = 0;
  for (;;) {
    r.MulSmall(10);
    mm.MulSmall(10);
    if (unequal) mpStore.MulSmall(10);
    int d = 0;
    while (Big::Compare(r, s) >= 0) {
      r.Sub(s);
      ++d;
    }
    const int low = Big::Compare(r, mm);
    const bool tc1 = even ? low <= 0 : low < 0;
    const bool tc2 = high();
    if (!tc1 && !tc2) {
      digits[count++] = char('0' + d);
      continue;
    }
    if (tc1 && tc2) {
      Big twice = r;
      twice.ShiftLeft(1);
      const int c = Big::Compare(twice, s);
      if (c > 0 || (c == 0 && (d & 1))) ++d;
    } else if (tc2) {
      ++d;
    }
    digits[count++] = char('0' + d);
    return count;
  }
}

// Lays out 0.d1d2... * 10^k as a browser would: plain decimals from 1e-6 up to below 1e21,
// an exponent beyond.
char* Layout(char* out, const char* digits, int count, int k) {
  const int x = k - 1;  // scientific exponent
  if (x >= -6 && x < 21) {
    if (k <= 0) {
      *out++ = '0';
      *out++ = '.';
      for (int i = 0; i < -k; ++i) *out++ = '0';
      std::memcpy(out, digits, std::size_t(count));
      return out + count;
    }
    if (k >= count) {
      std::memcpy(out, digits, std::size_t(count));
      out += count;
      for (int i = count; i < k; ++i) *out++ = '0';
      *out++ = '.';
      *out++ = '0';
      return out;
    }
    std::memcpy(out, digits, std::size_t(k));
    out += k;
    *out++ = '.';
    std::memcpy(out, digits + k, std::size_t(count - k));
    return out + (count - k);
  }
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    std::memcpy(out, digits + 1, std::size_t(count - 1));
    out += count - 1;
  }
  *out++ = 'e';
  *out++ = x < 0 ? '-' : '+';
  return WriteUint(out, std::uint64_t(x < 0 ? -x : x));
}

// Whole numbers below 2^precision print as they are.
char* WriteWhole(char* out, double a) {
  out = WriteUint(out, std::uint64_t(a));
  *out++ = '.';
  *out++ = '0';
  return out;
}

}  // namespace

char* WriteUint(char* out, std::uint64_t n) {
  char tmp[20];
  int len = 0;
  do {
    tmp[len++] = char('0' + n % 10);
    n /= 10;
  } while (n);
  while (len) *out++ = tmp[--len];
  return out;
}

char* WriteInt(char* out, std::int64_t n) {
  if (n < 0) {
    *out++ = '-';
    return WriteUint(out, std::uint64_t(0) - std::uint64_t(n));
  }
  return WriteUint(out, std::uint64_t(n));
}

char* WriteDouble(char* out, double d) {
  const std::uint64_t bits = BitCast<std::uint64_t>(d);
  if (bits >> 63) *out++ = '-';
  const int be = int((bits >> 52) & 0x7FF);
  const std::uint64_t frac = bits & ((std::uint64_t(1) << 52) - 1);
  if (be == 0 && frac == 0) return WriteWhole(out, 0);
  const double a = d < 0 ? -d : d;
  if (a < 0x1p53 && a == double(std::uint64_t(a))) return WriteWhole(out, a);
  char digits[20];
  int k;
  const int n = be == 0 ? Shortest(frac, -1074, 53, -1074, digits, k)
                        : Shortest(frac | (std::uint64_t(1) << 52), be - 1075, 53, -1074, digits, k);
  return Layout(out, digits, n, k);
}

char* WriteFloat(char* out, float f) {
  const std::uint32_t bits = BitCast<std::uint32_t>(f);
  if (bits >> 31) *out++ = '-';
  const int be = int((bits >> 23) & 0xFF);
  const std::uint32_t frac = bits & ((1u << 23) - 1);
  if (be == 0 && frac == 0) return WriteWhole(out, 0);
  const float a = f < 0 ? -f : f;
  if (a < 0x1p24f && a == float(std::uint32_t(a))) return WriteWhole(out, a);
  char digits[12];
  int k;
  const int n = be == 0 ? Shortest(frac, -149, 24, -149, digits, k)
                        : Shortest(frac | (1u << 23), be - 150, 24, -149, digits, k);
  return Layout(out, digits, n, k);
}

}  // namespace engine::json_number
