// The line-preserving INI document under the registration file.
#include "ini_document.h"

#include <gtest/gtest.h>

#include <string>

namespace brindle {
namespace {

// The sample holds a top-level key before any section, a comment line containing '=', padding
// around key and value, a line without '=', a blank line and CRLF endings, so each kind of line is
// covered.
const std::string kSample =
    "top = 1\n"
    "; a comment = not a key\n"
    "[First]\n"
    "  Name =  Some Value  \n"
    "junk line\n"
    "\n"
    "[second]\r\n"
    "name=other\r\n";

TEST(IniDocument, ReadsKeysWithoutRegardToCase) {
  const IniDocument document(kSample);
  EXPECT_EQ(document.value("", "TOP"), "1");
  EXPECT_EQ(document.value("first", "NAME"), "Some Value");
  EXPECT_EQ(document.value("SECOND", "Name"), "other");
  // A line without '=' is not a key, and neither is a comment line below, even when it holds one.
  EXPECT_EQ(document.value("First", "junk line"), std::nullopt);
  EXPECT_EQ(document.value("Third", "name"), std::nullopt);
  EXPECT_EQ(document.value("", "; a comment"), std::nullopt);
  // Reading leaves the text exactly as given.
  EXPECT_EQ(document.text(), kSample);
}

TEST(IniDocument, SetValueChangesOnlyItsOwnLine) {
  IniDocument document(kSample);
  ASSERT_TRUE(document.setValue("FIRST", "name", "new"));
  ASSERT_TRUE(document.setValue("First", "Added", "yes"));
  ASSERT_TRUE(document.setValue("Third", "k", "v"));
  // A changed key is rewritten as key=value in the caller's case, without padding; a new key goes
  // after the section's last non-blank line; a new section is appended after one blank line; new
  // lines end in LF even in the CRLF section.
  EXPECT_EQ(document.text(),
            "top = 1\n"
            "; a comment = not a key\n"
            "[First]\n"
            "name=new\n"
            "junk line\n"
            "Added=yes\n"
            "\n"
            "[second]\r\n"
            "name=other\r\n"
            "\n"
            "[Third]\n"
            "k=v\n");
}

TEST(IniDocument, RefusesWhatWouldNotReadBack) {
  IniDocument document(kSample);
  // Each refused write is one that would read back differently: '=' in the key, a line break,
  // leading or trailing spaces, ']' in the section name, a top-level key, a comment marker or an
  // empty key. Top-level keys can be read but not written.
  EXPECT_FALSE(document.setValue("First", "a=b", "v"));
  EXPECT_FALSE(document.setValue("First", "k", "two\nlines"));
  EXPECT_FALSE(document.setValue("First", " padded", "v"));
  EXPECT_FALSE(document.setValue("First", "k", "trailing "));
  EXPECT_FALSE(document.setValue("Fir]st", "k", "v"));
  EXPECT_FALSE(document.setValue("", "k", "v"));
  EXPECT_FALSE(document.setValue("First", ";k", "v"));
  EXPECT_FALSE(document.setValue("First", "", "v"));
  EXPECT_EQ(document.text(), kSample);
}

TEST(IniDocument, RemovingWhatWasAddedGivesTheTextBack) {
  const std::string originals[] = {"",
                                   kSample,
                                   "no final newline",
                                   "ends with blanks\n\n\n",
                                   "[Mine]\nown=1\n",
                                   "[Mine]\n; a comment of the user\n"};
  // Adding keys, including a new section, and then removing each of them restores the original,
  // with a missing final newline, trailing blank lines, an existing section and the user's comment
  // all kept.
  for (const std::string& original : originals) {
    IniDocument document(original);
    ASSERT_TRUE(document.setValue("Mine", "a", "1"));
    ASSERT_TRUE(document.setValue("Other Mine", "b", "2"));
    ASSERT_TRUE(document.setValue("Mine", "c", "3"));
    document.removeValue("Mine", "a");
    document.removeValue("mine", "C");
    document.removeValue("Other Mine", "b");
    EXPECT_EQ(document.text(), original) << original;
  }
}

TEST(IniDocument, AnEmptySectionIsRemovedOnlyWhenEmptiedByTheRemoval) {
  IniDocument document("[Empty]\n\n[Full]\nx=1\n");
  // Empty has no x, so its header stays; Full loses its only key and with it its header and the
  // blank line before it.
  document.removeValue("Empty", "x");
  document.removeValue("Full", "x");
  EXPECT_EQ(document.text(), "[Empty]\n");
}

}  // namespace
}  // namespace brindle
