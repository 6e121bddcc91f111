// Documents.Open and the documents it opens: read-only, several documents, closing with and
// without saving, SaveAs, and the program's end leaving unchanged files alone.
#include <gtest/gtest.h>

#include <sstream>

#include "docx_package_builder.h"
#include "platform/doc/session.h"
#include "platform/text/cp1252.h"
#include "tests/platform/doc/driver.h"

namespace {

using doctest::Driver;
using doctest::TempFolder;
namespace fs = std::filesystem;

// Positional Open arguments: the path, a zero, then the read-only flag. A password adds a fourth
// zero and itself as the fifth argument.
ole::Args openArgs(const fs::path& path, std::int64_t readOnly = 0, std::string password = "") {
  const std::string name = path.string();
  if (password.empty()) return {ole::Value(name), ole::Value(0), ole::Value(readOnly)};
  return {ole::Value(name), ole::Value(0), ole::Value(readOnly), ole::Value(0),
          ole::Value(password)};
}

ole::Args saveAsArgs(const fs::path& path) {
  return {ole::Value(path.string()),
          ole::Value(0),
          ole::Value(0),
          ole::Value(""),
          ole::Value(1),
          ole::Value(""),
          ole::Value(0),
          ole::Value(0)};
}

// Each test works on a fresh copy of opened.docx in its own temporary folder. original_ keeps the
// copy's bytes so a test can show the file on disk was not written.
class OpenDocument : public testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.path() / "pedido.docx";
    fs::copy_file(DOC_DATA "/opened.docx", source_);
    original_ = doctest::slurpFile(source_.string());
  }
  const std::string& lastRefusal() {
    static const std::string none = "<none>";
    const auto& r = w_.server().session().refusals;
    return r.empty() ? none : r.back();
  }
  TempFolder dir_;
  fs::path source_;
  std::string original_;
  Driver w_;
};

TEST_F(OpenDocument, ReadOnlyKeepsTheFileAndSaveAsMakesAnEditableCopy) {
  ASSERT_TRUE(w_.get("DOCUMENTS.OPEN", openArgs(source_, 1)));
  EXPECT_EQ(w_.text("DOCUMENTS.COUNT"), "1");
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.NAME"), "pedido.docx");
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.READONLY"), "True");
  EXPECT_EQ(w_.document().main.paragraphs()[0].text(), text::ansi("Informe de ración"));

  ASSERT_TRUE(w_.type("Nuevo "));
  // Typing into a read-only document is allowed. Save, SaveAs over its own path and Close with
  // saving (-1) are all refused, and the file stays byte for byte the same.
  EXPECT_FALSE(w_.get("ACTIVEDOCUMENT.SAVE"));
  EXPECT_NE(lastRefusal().find("opened read-only"), std::string::npos) << lastRefusal();
  EXPECT_FALSE(w_.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(source_)));
  EXPECT_FALSE(w_.get("ACTIVEDOCUMENT.CLOSE", {ole::Value(-1)}));
  EXPECT_EQ(doctest::slurpFile(source_.string()), original_);

  const fs::path copy = dir_.path() / "copia.docx";
  // SaveAs to a new path makes the document editable under the new name. Opening that path again
  // shows the same document instead of adding one.
  ASSERT_TRUE(w_.get("ACTIVEDOCUMENT.SAVEAS", saveAsArgs(copy)));
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.READONLY"), "False");
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.NAME"), "copia.docx");
  ASSERT_TRUE(w_.get("DOCUMENTS.OPEN", openArgs(copy)));  // open already: shown again
  EXPECT_EQ(w_.text("DOCUMENTS.COUNT"), "1");
  EXPECT_EQ(doctest::slurpFile(source_.string()), original_);
}

TEST_F(OpenDocument, SeveralDocumentsActivateCloseAndTheEndWritesOnlyWhatChanged) {
  ASSERT_TRUE(w_.get("DOCUMENTS.ADD"));
  ASSERT_TRUE(w_.type("new one\r"));
  ASSERT_TRUE(w_.get("DOCUMENTS.OPEN", openArgs(source_)));
  const fs::path second = dir_.path() / "segundo.docx";
  fs::copy_file(source_, second);
  ASSERT_TRUE(w_.get("DOCUMENTS.OPEN", openArgs(second)));
  EXPECT_EQ(w_.text("DOCUMENTS.COUNT"), "3");
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.NAME"), "segundo.docx");
  // DOCUMENTS(2) counts from one in opening order, so it is pedido.docx, which Activate makes
  // active again.
  const ole::Result second_ = w_.get("DOCUMENTS", {ole::Value(2)});
  ASSERT_TRUE(second_ && second_->isObject());
  ASSERT_TRUE(second_->object()->invoke("ACTIVATE", {}));
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.NAME"), "pedido.docx");

  // Changed and closed with saving: written at its own path. Closed without: left as it was.
  ASSERT_TRUE(w_.get("SELECTION.ENDKEY", {ole::Value(6)}));
  // ENDKEY 6 moved to the end of the story, so " fin" ends the last paragraph, as the reopened
  // file shows.
  ASSERT_TRUE(w_.type(" fin"));
  ASSERT_TRUE(w_.get("ACTIVEDOCUMENT.CLOSE", {ole::Value(-1)}));
  EXPECT_NE(doctest::slurpFile(source_.string()), original_);
  // Reopened after the added document and segundo.docx, it sits at index 2 of the driver's
  // zero-based documents.
  ASSERT_TRUE(w_.get("DOCUMENTS.OPEN", openArgs(source_)));
  EXPECT_EQ(w_.document(2).main.paragraphs().back().text(),
            text::ansi("Segunda página\tcon tabulador fin"));
  ASSERT_TRUE(w_.type("descartado"));
  // Close with 0 drops the typed text, leaving two documents.
  ASSERT_TRUE(w_.get("ACTIVEDOCUMENT.CLOSE", {ole::Value(0)}));
  EXPECT_EQ(w_.text("DOCUMENTS.COUNT"), "2");

  // At the end: the new document is kept under a free name, the unchanged opened one is not
  // written anywhere.
  std::ostringstream log;
  // Only the added document is unsaved, so it alone is written, under the first free name.
  ASSERT_TRUE(w_.server().persistUnsavedIn(dir_.path(), log));
  EXPECT_TRUE(fs::exists(dir_.path() / "Document1.docx"));
  EXPECT_FALSE(fs::exists(dir_.path() / "Document2.docx"));
  EXPECT_EQ(doctest::slurpFile(second.string()), original_);
}

TEST_F(OpenDocument, WhatCannotBeOpenedIsRefusedWithItsReason) {
  std::ofstream(dir_.path() / "plain.docx") << "just text";
  fs::create_directory(dir_.path() / "folder.docx");
  const std::pair<fs::path, const char*> cases[] = {
      {dir_.path() / "missing.docx", "there is no such file"},
      {dir_.path() / "folder.docx", "it is not a file"},
      {dir_.path() / "plain.docx", "it is not a .docx document"},
  };
  for (const auto& [path, reason] : cases) {
    // A password is passed so that the five-argument form is exercised too. Each refusal must
    // start with the path and its reason, which rfind at position 0 checks as a prefix.
    EXPECT_FALSE(w_.get("DOCUMENTS.OPEN", openArgs(path, 0, "secreto")));
    EXPECT_EQ(lastRefusal().rfind("Cannot open " + path.string() + ": " + reason, 0), 0u)
        << lastRefusal();
  }
  EXPECT_EQ(w_.text("DOCUMENTS.COUNT"), "0");
  // Nothing was opened, so asking for the active document is refused.
  EXPECT_EQ(w_.text("ACTIVEDOCUMENT.NAME"), "<refused>");
}

}  // namespace
