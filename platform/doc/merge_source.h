#pragma once
// A mail merge's settings and its data: the records of a delimited text file with a header
// line, or of the first sheet of a workbook whose first row names the fields.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace doc {

struct MergeData {
  std::vector<std::string> fields;                // Windows-1252, as the header names them
  std::vector<std::vector<std::string>> records;  // each as long as `fields`
  // The value of the field named `name` (compared without regard to case) in record `index`;
  // nullopt when there is no such field.
  std::optional<std::string> value(std::size_t index, std::string_view name) const;
};

// Merge document types and destinations, as the automation interface numbers them.
constexpr int kNotAMergeDocument = -1;
constexpr int kFormLetters = 0;
constexpr int kCatalog = 3;
constexpr int kToNewDocument = 0;
constexpr int kToPrinter = 1;
constexpr int kToEmail = 2;
constexpr int kToFax = 3;

struct MailMerge {
  int type = kNotAMergeDocument;
  std::string sourceName;  // the data source as it was opened (empty: none)
  MergeData data;
  std::int64_t firstRecord = 1;
  std::int64_t lastRecord = -16;  // any number below 1: up to the last record
  int destination = kToNewDocument;
  bool suppressBlankLines = true;
  std::string mailSubject;
  std::string mailAddressField;
};

// Reads a data file by its extension: .xlsx (first sheet), .docx (first table) or delimited
// text (any other).
// `path` is UTF-8. nullopt with `error` set when it cannot be read or has no header.
std::optional<MergeData> readMergeData(const std::string& path, std::string& error);
// Delimited text: the header line decides the separator (tab, else semicolon when it has no
// comma, else comma); fields may be quoted with doubled quotes inside. UTF-8 text (with or
// without its mark) is taken to Windows-1252, other bytes are kept.
std::optional<MergeData> parseDelimited(std::string_view bytes, std::string& error);

}  // namespace doc
