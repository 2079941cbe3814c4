// Registration through the exports: the entries written, and that unregistering takes away
// exactly those and nothing else in the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brindle_guid_text.h"
#include "control_library.h"
#include "ini_document.h"

namespace brindle::testing {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder with the configuration home pointed at it, so
// registration touches only brindle/registry.ini below that folder and tests cannot see each
// other's files.
class BrindleRegistration : public ::testing::Test {
 protected:
  std::string registry() const { return folder_.file("brindle/registry.ini"); }
  // Parses the file afresh from disk on every call, so a test sees what the latest register or
  // unregister left.
  IniDocument registered() const { return IniDocument(ReadText(registry())); }

  TempFolder folder_;
  // Members are built in declaration order, so this must stay below folder_, whose path its
  // initializer reads.
  ScopedConfigHome configHome_{folder_.path().string()};
};

TEST_F(BrindleRegistration, WritesTheTypeLibraryTheClassAndThePage) {
  ASSERT_EQ(Library().registerServer(), abi::kOk);
  // Canonical because the expected Library value is compared as an exact string with what
  // registration wrote.
  const std::string library = fs::canonical(BRINDLE_LIBRARY).string();
  const std::string control = "Class " + GuidToString(abi::kClsidBrindle);
  const std::string page = "Class " + GuidToString(abi::kClsidBrindlePropPage);
  const std::string typeLibrary = "TypeLib " + GuidToString(abi::kLibidBrindle);
  struct Entry {
    std::string section, key, value;
  };
  const Entry entries[] = {
      {control, "Name", "Brindle Control"},
      {control, "ProgID", "BRINDLE.BrindleCtrl.1"},
      {control, "Library", library},
      {control, "ThreadingModel", "Apartment"},
      {control, "MiscStatus", "0x20591"},
      {control, "TypeLib", GuidToString(abi::kLibidBrindle)},
      {control, "Version", "1.3"},
      {"ProgID BRINDLE.BrindleCtrl.1", "Class", GuidToString(abi::kClsidBrindle)},
      {page, "Name", "Brindle Property Page"},
      {page, "ProgID", "BRINDLE.BrindlePropPage.1"},
      {page, "Library", library},
      {"ProgID BRINDLE.BrindlePropPage.1", "Class", GuidToString(abi::kClsidBrindlePropPage)},
      {typeLibrary, "Version", "1.3"},
      {typeLibrary, "Library", library},
      {typeLibrary, "HelpString", "brindle ActiveX Control module"},
      {"Interface " + GuidToString(abi::kDiidBrindle), "Name", "_DBrindle"},
      {"Interface " + GuidToString(abi::kDiidBrindleEvents), "Name", "_DBrindleEvents"},
  };
  // Read once after registering; each entry is checked on its own so a failure names its section
  // and key.
  const IniDocument document = registered();
  for (const Entry& entry : entries)
    EXPECT_EQ(document.value(entry.section, entry.key), entry.value)
        << "[" << entry.section << "] " << entry.key;
}

TEST_F(BrindleRegistration, RoundTripLeavesEverythingElseAsItWas) {
  const std::string original =
      "; notes of the user\n"
      "[Other]\n"
      "key = value\n"
      "\n"
      "[Class {00000000-0000-0000-0000-000000000001}]\n"
      "Library=/opt/other/libother.so\n";
  fs::create_directories(folder_.path() / "brindle");
  WriteText(registry(), original);

  ASSERT_EQ(Library().registerServer(), abi::kOk);
  const std::string withEntries = ReadText(registry());
  // Registration adds its entries after the user's text: the original bytes, including the
  // comment, the spaced key = value and the blank line, stay an exact prefix.
  EXPECT_EQ(withEntries.substr(0, original.size()), original);
  ASSERT_EQ(Library().registerServer(), abi::kOk);
  EXPECT_EQ(ReadText(registry()), withEntries) << "registering twice changes nothing";

  ASSERT_EQ(Library().unregisterServer(), abi::kOk);
  // Unregistering removes exactly what registering added, giving back the original bytes, not
  // merely equivalent content.
  EXPECT_EQ(ReadText(registry()), original);
  // Only registry.ini may remain, so a count of 1 shows the update left no temporary file.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(folder_.path() / "brindle"), fs::directory_iterator()),
      1)
      << "no temporary file is left beside the registration file";
}

TEST_F(BrindleRegistration, UnregisteringKeepsWhatTheUserAddedToItsSections) {
  ASSERT_EQ(Library().registerServer(), abi::kOk);
  const std::string control = "Class " + GuidToString(abi::kClsidBrindle);
  IniDocument edited = registered();
  // The user's key goes into the control's own section, which unregistering would otherwise
  // delete.
  ASSERT_TRUE(edited.setValue(control, "Note", "mine"));
  WriteText(registry(), edited.text());

  ASSERT_EQ(Library().unregisterServer(), abi::kOk);
  const IniDocument left = registered();
  EXPECT_EQ(left.value(control, "Note"), "mine");
  EXPECT_EQ(left.value(control, "Library"), std::nullopt);
  EXPECT_EQ(left.value("ProgID BRINDLE.BrindleCtrl.1", "Class"), std::nullopt);
  // The control's section survives holding only the user's key, while the ProgID section, with
  // nothing of the user's, is gone.
  EXPECT_EQ(ReadText(registry()), "[" + control + "]\nNote=mine\n");
}

TEST_F(BrindleRegistration, UnregisteringWhatWasNeverRegisteredCreatesNothing) {
  EXPECT_EQ(Library().unregisterServer(), abi::kOk);
  EXPECT_FALSE(fs::exists(folder_.path() / "brindle"));
}

TEST_F(BrindleRegistration, AnUpdateRemovesTheTemporaryAnInterruptedOneLeftBehind) {
  fs::create_directories(folder_.file("brindle"));
  // A dot-prefixed .tmp name beside registry.ini, as an interrupted update would leave, next to a
  // user file not of that form.
  const std::string stale = folder_.file("brindle/.registry.ini.Ab12Yz.tmp");
  const std::string usersOwn = folder_.file("brindle/registry.ini.backup");
  WriteText(stale, "[Class half-written");
  WriteText(usersOwn, "kept");
  ASSERT_EQ(Library().registerServer(), abi::kOk);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_EQ(ReadText(usersOwn), "kept");
  ASSERT_EQ(Library().unregisterServer(), abi::kOk);
  // No entry may start with a dot, so neither call leaves a temporary of its own.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_.file("brindle")))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path() << " left behind";
}

TEST_F(BrindleRegistration, AFileThatCannotBeWrittenIsReportedAndLeftAlone) {
  // With registry.ini a directory, writing fails: both calls report kSelfRegTypeLib and the
  // directory stays.
  fs::create_directories(registry());  // a folder where the file belongs
  EXPECT_EQ(Library().registerServer(), abi::kSelfRegTypeLib);
  EXPECT_EQ(Library().unregisterServer(), abi::kSelfRegTypeLib);
  EXPECT_TRUE(fs::is_directory(registry()));

  // The home now points at a plain file, so no folder can be made beneath it; registering fails
  // likewise and the file's text is untouched.
  const ScopedConfigHome underAFile(folder_.file("plain-file"));
  WriteText(folder_.file("plain-file"), "not a folder");
  EXPECT_EQ(Library().registerServer(), abi::kSelfRegTypeLib);
  EXPECT_EQ(ReadText(folder_.file("plain-file")), "not a folder");
}

}  // namespace
}  // namespace brindle::testing
