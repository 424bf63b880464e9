// PngWriter: the build tools' PNG encoder, tuned for the web payload. It tries every row
// filter and two per-row choices under two zlib strategies and keeps the smallest.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <zlib.h>

namespace png_writer {

namespace detail {

inline int Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Row `y` filtered with `type` (0..4) into out (a filter byte, then the row).
inline void FilterRow(const std::uint8_t* row, const std::uint8_t* prev, int bytes, int bpp, int type,
                      std::uint8_t* out) {
  out[0] = std::uint8_t(type);
  for (int i = 0; i < bytes; ++i) {
    int a = i >= bpp ? row[i - bpp] : 0, b = prev ? prev[i] : 0, c = (prev && i >= bpp) ? prev[i - bpp] : 0;
    int pred = 0;
    switch (type) {
      case 1: pred = a; break;
      case 2: pred = b; break;
      case 3: pred = (a + b) / 2; break;
      case 4: pred = Paeth(a, b, c); break;
      default: break;
    }
    out[1 + i] = std::uint8_t(row[i] - pred);
  }
}

inline std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& in, int strategy,
                                         const std::vector<std::uint8_t>* dictionary = nullptr, size_t from = 0);

// All rows filtered. filter -1 picks per row the filter with the smallest sum of |signed
// residuals| (the usual heuristic); -2 picks the one that deflates smallest after the few
// rows before it, which suits pages where unrelated sprites share a row.
inline std::vector<std::uint8_t> Filtered(const std::vector<std::uint8_t>& px, int w, int h, int bpp, int filter) {
  const int bytes = w * bpp;
  std::vector<std::uint8_t> out(size_t(h) * size_t(bytes + 1)), trial(size_t(bytes + 1));
  if (filter == -2) {
    constexpr int kContextRows = 4;
    out.clear();
    std::vector<std::uint8_t> best;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* row = &px[size_t(y) * size_t(bytes)];
      const std::uint8_t* prev = y > 0 ? row - bytes : nullptr;
      const size_t context = size_t(kContextRows) * size_t(bytes + 1);
      const size_t from = out.size() > context ? out.size() - context : 0;
      size_t bestSize = 0;
      for (int t = 0; t < 5; ++t) {
        FilterRow(row, prev, bytes, bpp, t, trial.data());
        size_t size = Deflate(trial, Z_DEFAULT_STRATEGY, &out, from).size();
        if (t == 0 || size < bestSize) {
          bestSize = size;
          best = trial;
        }
      }
      out.insert(out.end(), best.begin(), best.end());
    }
    return out;
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* row = &px[size_t(y) * size_t(bytes)];
    const std::uint8_t* prev = y > 0 ? row - bytes : nullptr;
    std::uint8_t* dst = &out[size_t(y) * size_t(bytes + 1)];
    if (filter >= 0) {
      FilterRow(row, prev, bytes, bpp, filter, dst);
      continue;
    }
    long best = -1;
    for (int t = 0; t < 5; ++t) {
      FilterRow(row, prev, bytes, bpp, t, trial.data());
      long sum = 0;
      for (int i = 1; i <= bytes; ++i) sum += std::abs(int(std::int8_t(trial[size_t(i)])));
      if (best < 0 || sum < best) {
        best = sum;
        std::copy(trial.begin(), trial.end(), dst);
      }
    }
  }
  return out;
}

// Deflates `in`, optionally primed with dictionary[from..] (what came before it).
inline std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& in, int strategy,
                                         const std::vector<std::uint8_t>* dictionary, size_t from) {
  z_stream z{};
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15, 9, strategy) != Z_OK) return {};
  if (dictionary && dictionary->size() > from)
    deflateSetDictionary(&z, dictionary->data() + from, uInt(dictionary->size() - from));
  std::vector<std::uint8_t> out(deflateBound(&z, uLong(in.size())));
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = uInt(in.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END ? out : std::vector<std::uint8_t>{};
}

inline void Chunk(std::vector<std::uint8_t>& file, const char* type, const std::vector<std::uint8_t>& data) {
  auto be32 = [&](std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) file.push_back(std::uint8_t(v >> s));
  };
  be32(std::uint32_t(data.size()));
  size_t start = file.size();
  file.insert(file.end(), type, type + 4);
  file.insert(file.end(), data.begin(), data.end());
  be32(std::uint32_t(crc32(0, &file[start], uInt(file.size() - start))));
}

}  // namespace detail

// Writes 8-bit grey (channels 1) or RGBA (channels 4) rows, top first. False on failure.
inline bool Write(const std::string& path, int w, int h, int channels, const std::vector<std::uint8_t>& px) {
  if (w <= 0 || h <= 0 || (channels != 1 && channels != 4) || px.size() < size_t(w) * size_t(h) * size_t(channels))
    return false;
  std::vector<std::uint8_t> best;
  for (int filter = -2; filter < 5; ++filter) {
    std::vector<std::uint8_t> raw = detail::Filtered(px, w, h, channels, filter);
    for (int strategy : {Z_DEFAULT_STRATEGY, Z_FILTERED}) {
      std::vector<std::uint8_t> z = detail::Deflate(raw, strategy);
      if (!z.empty() && (best.empty() || z.size() < best.size())) best = std::move(z);
    }
  }
  if (best.empty()) return false;

  std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  for (std::uint32_t v : {std::uint32_t(w), std::uint32_t(h)})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(std::uint8_t(v >> s));
  ihdr.insert(ihdr.end(), {8, std::uint8_t(channels == 4 ? 6 : 0), 0, 0, 0});
  detail::Chunk(file, "IHDR", ihdr);
  detail::Chunk(file, "IDAT", best);
  detail::Chunk(file, "IEND", {});

  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  return std::fclose(f) == 0 && ok;
}

// Rounds colour to `colourBits` and alpha to `alphaBits` levels per channel (spread over the
// full 0..255 range). Painted gradients carry noise in their low bits that no phone screen
// shows but that deflate pays for on every row; fully transparent pixels become black.
inline void Quantize(std::vector<std::uint8_t>& rgba, int colourBits, int alphaBits) {
  auto round = [](std::uint8_t v, int bits) {
    if (bits >= 8) return v;
    const int top = (1 << bits) - 1;
    const int level = (int(v) * top + 127) / 255;
    return std::uint8_t((level * 255 + top / 2) / top);
  };
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    std::uint8_t a = round(rgba[i + 3], alphaBits);
    rgba[i + 3] = a;
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = a == 0 ? 0 : round(rgba[i + c], colourBits);
  }
}

}  // namespace png_writer
