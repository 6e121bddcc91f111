/*
 * Gives each test derived from TempFolder its own temporary working folder, and supplies the LINES
 * layout with typed accessors whose offsets match its field list, plus the memo-less PLAIN layout.
 * Tests open files by bare name, so the files land in the folder that SetUp made current. TearDown
 * returns to the previous folder before it deletes this one. The byte helpers read or write a
 * whole file as raw bytes for tests that damage or compare files.
 */
#pragma once
// A fresh working folder per test and a small layout that has every field type, a memo, a key
// with descending components and keys that allow duplicates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/fields.h"
#include "platform/files/layout.h"
#include "platform/files/table_file.h"

namespace filestest {

namespace L {
// These offsets must agree with linesLayout's field list: each field starts where the one before
// ends, so CANT at 50 plus its 4 bytes gives the record size of 54.
inline constexpr files::ShortField COMPLEJO{0};
inline constexpr files::ShortField FORMULA{2};
inline constexpr files::ShortField INGREDIENTE{4};
inline constexpr files::RealField SOLUCION{6};
inline constexpr files::StringField ORDENS{14, 20};
inline constexpr files::StringField NOMBRE{34, 10};
inline constexpr files::DecimalField PRECIO{44, 5, 2};
inline constexpr files::ByteField FLAG{49};
inline constexpr files::LongField CANT{50};
// Key constants are positions in linesLayout's keys vector, not names.
inline constexpr int KFORMULA = 0;
inline constexpr int KSOLUCION = 1;
inline constexpr int KNOMBRE = 2;
inline constexpr int KPRECIO = 3;  // duplicates allowed
inline constexpr int KCANT = 4;    // duplicates allowed
}  // namespace L

inline files::Layout linesLayout() {
  using files::FieldType;
  files::Layout l;
  l.label = "LINES";
  l.prefix = "LIN";
  l.fileName = "LINES.TPS";
  l.recordSize = 54;
  l.fields = {{"COMPLEJO", FieldType::Short, 0, 2},     {"FORMULA", FieldType::Short, 2, 2},
              {"INGREDIENTE", FieldType::Short, 4, 2},  {"SOLUCION", FieldType::Real, 6, 8},
              {"ORDENS", FieldType::String, 14, 20},    {"NOMBRE", FieldType::String, 34, 10},
              {"PRECIO", FieldType::Decimal, 44, 5, 2}, {"FLAG", FieldType::Byte, 49, 1},
              {"CANT", FieldType::Long, 50, 4}};
  // Components name fields by their index in fields, and true marks a descending component, so
  // KSOLUCION runs COMPLEJO, FORMULA, descending ORDENS, descending SOLUCION, then INGREDIENTE.
  l.keys = {{"KFORMULA", true, {{0}, {1}, {2}}},
            {"KSOLUCION", true, {{0}, {1}, {4, true}, {3, true}, {2}}},
            {"KNOMBRE", true, {{5}}},
            {"KPRECIO", false, {{6}}},
            {"KCANT", false, {{8}, {0}}}};
  l.memo = files::MemoDecl{"COMENTARIOS", 40};
  return l;
}

// A second, memo-less layout for mismatch checks.
inline files::Layout plainLayout() {
  files::Layout l;
  l.label = "PLAIN";
  l.prefix = "PLA";
  l.fileName = "PLAIN.TPS";
  l.recordSize = 4;
  l.fields = {{"CODIGO", files::FieldType::Long, 0, 4}};
  l.keys = {{"KCODIGO", true, {{0}}}};
  return l;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array; a failed
    // ASSERT here ends SetUp and with it the test.
    char pattern[] = "/tmp/orvex-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    files::setBusyWait(std::chrono::milliseconds(100));
  }
  void TearDown() override {
    files::setReplaceFaultHook({});
    // The previous folder is restored before the temporary one is removed, so the process is not
    // left inside a deleted directory.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace filestest
