#include "platform/doc/deflated_part.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "driver.h"

namespace {

// A part of `size` bytes of text that compresses about as document text does, handed over in
// pieces of an odd size so that they straddle the slices the writer cuts.
doc::Part textPart(std::size_t size) {
  return {"word/document.xml", [size] {
            struct Writer : doc::PartWriter {
              std::size_t left, line = 0;
              explicit Writer(std::size_t n) : left(n) {}
              bool next(std::string& out) override {
                std::string piece;
                while (piece.size() < 70001 && piece.size() < left)
                  piece += "<w:p><w:t>line " + std::to_string(line++ * 7919 % 100003) +
                           " of the text</w:t></w:p>";
                piece.resize(std::min(piece.size(), left));
                left -= piece.size();
                out += piece;
                return left > 0;
              }
            };
            return std::make_unique<Writer>(size);
          }};
}

std::string wholeText(const doc::Part& part) {
  std::string text;
  const auto writer = part.open();
  while (writer->next(text)) {
  }
  return text;
}

std::string inflated(const std::string& compressed, bool& ended) {
  z_stream z{};
  EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  z.avail_in = static_cast<uInt>(compressed.size());
  std::string out;
  char buffer[1 << 16];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - z.avail_out);
  }
  ended = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return out;
}

TEST(DeflatedPart, IsOneDeflateStreamOfThePartWhateverItsLengthAndWhereverItIsKept) {
  const std::size_t kSlice = 512 * 1024;  // the writer's slice
  for (const std::size_t size :
       {std::size_t{0}, std::size_t{1000}, kSlice - 1, kSlice, kSlice + 1, 7 * kSlice / 2}) {
    for (const bool inFolder : {false, true}) {
      SCOPED_TRACE(std::to_string(size) + (inFolder ? " in a folder" : " in memory"));
      doctest::TempFolder dir;
      const doc::Part part = textPart(size);
      const std::string text = wholeText(part);
      ASSERT_EQ(text.size(), size);
      doc::DeflatedPart deflated;
      std::string error;
      ASSERT_TRUE(deflated.write(part, inFolder ? dir.path() : std::filesystem::path(), error))
          << error;
      EXPECT_EQ(deflated.size(), size);
      EXPECT_EQ(deflated.crc(),
                crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(text.data()),
                      static_cast<uInt>(text.size())));
      std::string compressed(deflated.compressedSize(), '\0');
      std::size_t at = 0;
      // Read back in odd-sized pieces, as the archive does.
      while (at < compressed.size()) {
        const std::int64_t n = deflated.read(at, compressed.data() + at,
                                             std::min<std::size_t>(12345, compressed.size() - at));
        ASSERT_GT(n, 0);
        at += static_cast<std::size_t>(n);
      }
      EXPECT_EQ(deflated.read(at, compressed.data(), 1), 0) << "nothing past the end";
      bool ended = false;
      EXPECT_TRUE(inflated(compressed, ended) == text);
      EXPECT_TRUE(ended) << "the stream ends where the part does";
      if (size > 0) {
        EXPECT_LT(compressed.size(), size / 4 + 64);
      }
      EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the compressed text has no name";
    }
  }
}

}  // namespace
