// The main window as designed: every control under its own name and class, with the captions,
// tool tips, ranges, designed values and visibility the player's code starts from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <map>

#include "form1.h"
#include "page_snapshot.h"

namespace tessaly::shell {
namespace {

// "hidden" stands for the control's own visibility flag; anything else is a Qt property.
struct Designed {
  // The control's object name, the Qt property name or "hidden", and the value it should start
  // with.
  const char* control;
  const char* property;
  QVariant value;
};

// Builds the text as a QString, so it compares like the control's string properties.
QVariant text(const char* value) {
  return QString::fromUtf8(value);
}

// Rows are compared through shown(), which converts both sides to text, so an int row such as 16
// matches an int property, and a CheckBox constant matches the box's value property as long as
// both show the same number.
const Designed kDesign[] = {
    {"Form1", "windowTitle", text("KORVAN(tm) Tessaly")},
    {"TabStrip1", "tabCaptions", QStringList{"Player", "Converter", "Debug", "Settings"}},
    {"TabStrip1", "currentIndex", 0},
    {"Frame1_0", "hidden", false},
    {"Frame1_1", "hidden", true},
    {"Frame1_2", "hidden", true},
    {"Frame1_3", "hidden", true},
    {"Frame2", "hidden", true},
    {"Frame2", "title", text("Advanced Features")},
    // Player page.
    {"Command3", "text", text("Play")},
    {"Command3", "toolTip", text(" Play ")},
    {"Command3", "enabled", false},
    {"Command4", "text", text("Stop")},
    {"Command4", "enabled", false},
    {"Command5_0", "toolTip", text(" Rewind ")},
    {"Command5_0", "enabled", false},
    {"Command5_1", "toolTip", text(" Forward ")},
    {"Command5_1", "enabled", false},
    {"Command6_0", "text", text("File")},
    {"Command6_0", "toolTip", text(" Open File ")},
    {"Text1_3", "text", text("")},
    {"Text10", "text", text("2")},
    {"Text10", "toolTip", text(" Rewind Seconds ")},
    {"Text11", "text", text("2")},
    {"Text11", "toolTip", text(" Forward Seconds ")},
    {"Text15", "text", text("2")},
    {"Text15", "toolTip", text(" Start Backspace Seconds ")},
    {"Text13", "text", text("00:00:00")},
    {"Text13", "toolTip", text(" Elapse Time ")},
    {"Text14", "text", text("00:00:00")},
    {"Text14", "toolTip", text(" Length ")},
    {"Text2_1", "text", text(" ")},
    {"Text2_1", "toolTip", text(" Source Khz ")},
    {"Text2_1", "hidden", false},
    {"Label2_3", "text", text("khz")},
    {"Slider1", "toolTip", text(" Volume Control ")},
    {"Slider1", "minimum", 0},
    {"Slider1", "maximum", 32},
    {"Slider1", "value", 16},
    {"Slider1", "tickInterval", 1},
    {"Slider1", "singleStep", 1},
    {"Slider1", "pageStep", 1},
    {"Slider2", "toolTip", text(" Pitch Adjustment ")},
    {"Slider2", "minimum", 0},
    {"Slider2", "maximum", 200},
    {"Slider2", "value", 0},
    {"Slider2", "tickInterval", 25},
    {"Slider2", "singleStep", 1},
    {"Slider2", "pageStep", 1},
    {"Slider3", "toolTip", text(" Speed Control ")},
    {"Slider3", "minimum", -100},
    {"Slider3", "maximum", 100},
    {"Slider3", "value", 0},
    {"Slider3", "tickInterval", 10},
    {"Slider3", "singleStep", 1},
    {"Slider3", "pageStep", 1},
    {"Slider3", "hidden", false},
    {"Slider5", "toolTip", text(" Silence Cut ")},
    {"Slider5", "minimum", 0},
    {"Slider5", "maximum", 100},
    {"Slider5", "value", 0},
    {"Slider5", "tickInterval", 10},
    {"Slider5", "singleStep", 1},
    {"Slider5", "pageStep", 1},
    {"Slider4", "toolTip", text("")},
    {"Slider4", "minimum", 0},
    {"Slider4", "maximum", 100},
    {"Slider4", "value", 0},
    {"Slider4", "tickInterval", 1},
    {"Slider4", "singleStep", 1},
    {"Slider4", "pageStep", 10},
    {"ProgressBar1", "minimum", 0},
    {"ProgressBar1", "maximum", 100},
    {"ProgressBar1", "value", 0},
    {"Label9", "text", text("Invalid Speed auto adjusting")},
    {"Label9", "hidden", true},
    {"Label5", "text", text("0")},
    {"Label5", "hidden", true},
    // Converter page.
    {"Command6_1", "text", text("File")},
    {"Command1", "text", text("Convert")},
    {"Text1_0", "text", text("")},
    {"Text1_1", "text", text("")},
    {"Text2_0", "text", text(" ")},
    // Debug page.
    {"Command6_2", "text", text("File")},
    {"Command2", "text", text("MakeHead")},
    {"Text1_2", "text", text("")},
    {"Text12", "text", text("")},
    // Settings page.
    {"Check4", "text", text("Loop")},
    {"Check4", "value", CheckBox::kUnchecked},
    {"Check2", "text", text("Play Only using foot pedal")},
    {"Check2", "value", CheckBox::kChecked},
    {"Check3", "text", text("Hot Keys")},
    {"Check3", "value", CheckBox::kUnchecked},
    {"Check1", "text", text("Save on Exit")},
    {"Check1", "value", CheckBox::kChecked},
    {"Option1_0", "text", text("1x")},
    {"Option1_1", "text", text("2x")},
    {"Option1_2", "text", text("3x")},
    {"Option1_3", "text", text("4x")},
    {"Option1_4", "text", text("4k")},
    {"Option1_5", "text", text("8k")},
    {"Option1_6", "text", text("16k")},
    {"Command9", "text", text("Reset")},
    {"Command9", "toolTip", text("Set to defaults")},
    {"Command8", "text", text("Footpedal")},
    {"Command8", "toolTip", text("Display Footpedal Information")},
    {"Command7", "text", text("About")},
    {"Command7", "toolTip", text("Brindle Information")},
    {"Text1_4", "text", text("C:\\Tessaly")},
    {"Text1_5", "text", text("*.*")},
    {"Label4", "text", text("https://tessaly.example.org")},
    {"Command10_0", "text", text("Advance")},
    // Advanced panel.
    {"Frame6", "title", text("Memory")},
    {"Text16", "text", text("5")},
    {"Frame5", "title", text("Play Mode")},
    {"Option2_0", "text", text("Normal")},
    {"Option2_1", "text", text("MinOnPlay Restore")},
    {"Option2_2", "text", text("MinOnPlay Only")},
    {"Option2_3", "text", text("Top Most")},
    {"Frame4", "title", text("FootPedal Configuration")},
    {"Command12", "text", text("Set Pedal")},
    {"Text18_0", "text", text("1")},
    {"Text18_1", "text", text("2")},
    {"Text18_2", "text", text("1")},
    {"Text18_3", "text", text("1")},
    {"Text18_4", "text", text("2")},
    {"Text18_5", "text", text("1")},
    {"Frame3", "title", text("Hot Keys")},
    {"Command11", "text", text("Set")},
    {"Text17_0", "text", text("120")},
    {"Text17_1", "text", text("120")},
    {"Check5", "text", text("Log File")},
    {"Check5", "value", CheckBox::kUnchecked},
    {"Command10_1", "text", text("Ok")},
};

// The captions of the labels that stand beside boxes.
const std::pair<const char*, const char*> kBoxLabels[] = {
    {"Text1_1", "Wav File Out"}, {"Text2_0", "Source khz"},
    {"Text2_1", "khz"},          {"Text7", "Tag"},
    {"Text6", "Channels"},       {"Text3", "Khz"},
    {"Text8", "BitsPerSec"},     {"Text5", "Block"},
    {"Text9", "BitsPerSam"},     {"Text4", "Size"},
    {"Text1_4", "Default Dir"},  {"Text1_5", "File Mask"},
    {"Text16", "Buffers"},       {"Text17_0", "Start Key"},
    {"Text17_1", "Stop Key"},
};

// Keyed by pointer, so entries come in address order; the test visits every entry, so the order
// does not matter. The custom classes carry their namespace because metaObject()->className()
// reports the fully qualified name.
const std::map<const char*, std::vector<const char*>> kClasses = {
    {"tessaly::shell::CommandButton",
     {"Command1", "Command2", "Command3", "Command4", "Command5_0", "Command5_1", "Command6_0",
      "Command6_1", "Command6_2", "Command7", "Command8", "Command9", "Command10_0", "Command10_1",
      "Command11", "Command12"}},
    {"tessaly::shell::TextBox",
     {"Text1_0",  "Text1_1",  "Text1_2",  "Text1_3",  "Text1_4",  "Text1_5", "Text2_0",  "Text2_1",
      "Text3",    "Text4",    "Text5",    "Text6",    "Text7",    "Text8",   "Text9",    "Text10",
      "Text11",   "Text12",   "Text13",   "Text14",   "Text15",   "Text16",  "Text17_0", "Text17_1",
      "Text18_0", "Text18_1", "Text18_2", "Text18_3", "Text18_4", "Text18_5"}},
    {"tessaly::shell::CheckBox", {"Check1", "Check2", "Check3", "Check4", "Check5"}},
    {"tessaly::shell::OptionButton",
     {"Option1_0", "Option1_1", "Option1_2", "Option1_3", "Option1_4", "Option1_5", "Option1_6",
      "Option2_0", "Option2_1", "Option2_2", "Option2_3"}},
    {"tessaly::shell::Slider", {"Slider1", "Slider2", "Slider3", "Slider4", "Slider5"}},
    {"tessaly::shell::TabStrip", {"TabStrip1"}},
    {"tessaly::shell::ClickLabel", {"Label4"}},
    {"QProgressBar", {"ProgressBar1"}},
    {"QLabel", {"Label2_3", "Label3", "Label5", "Label9"}},
    {"QFrame", {"Frame1_0", "Frame1_1", "Frame1_2", "Frame1_3"}},
    {"QGroupBox", {"Frame2", "Frame3", "Frame4", "Frame5", "Frame6"}},
};

// A string list is shown as "[a|b]" and anything else as quoted toString(). For example the tab
// captions become "[Player|Converter|Debug|Settings]", which makes a failure message readable.
std::string shown(const QVariant& value) {
  if (value.typeId() == QMetaType::QStringList) {
    return ('[' + value.toStringList().join(QStringLiteral("|")) + ']').toStdString();
  }
  return '"' + value.toString().toStdString() + '"';
}

// findChild searches only the form's children, so the form is matched by its own objectName first.
// A missing name gives nullptr.
QWidget* control(Form1& form, const char* name) {
  if (form.objectName() == QLatin1String(name)) return &form;
  return form.findChild<QWidget*>(QString::fromLatin1(name));
}

TEST(Form1Design, EveryControlHasItsNameAndClass) {
  Form1 form;
  for (const auto& [className, names] : kClasses) {
    for (const char* name : names) {
      const QWidget* widget = control(form, name);
      ASSERT_NE(widget, nullptr) << name;
      EXPECT_STREQ(widget->metaObject()->className(), className) << name;
    }
  }
}

TEST(Form1Design, ControlsStartWithTheirDesignedValues) {
  Form1 form;
  for (const Designed& row : kDesign) {
    const QWidget* widget = control(form, row.control);
    ASSERT_NE(widget, nullptr) << row.control;
    // "hidden" reads the widget's own hide flag. Any other name reads a Qt property, and a
    // property the widget lacks gives an invalid QVariant, which is caught on the next line.
    const QVariant actual = std::string_view(row.property) == "hidden"
                                ? QVariant(widget->isHidden())
                                : widget->property(row.property);
    ASSERT_TRUE(actual.isValid()) << row.control << " has no " << row.property;
    EXPECT_EQ(shown(actual), shown(row.value)) << row.control << "." << row.property;
  }
}

TEST(Form1Design, OptionGroupsStartWithTheFirstSelected) {
  Form1 form;
  // In each group only index 0 starts selected. Every Option1 button also carries the same tool
  // tip.
  for (const ControlArray<OptionButton>* group : {&form.Option1, &form.Option2}) {
    group->forEach([](int index, OptionButton& option) {
      EXPECT_EQ(option.value(), index == 0) << option.objectName().toStdString();
      if (option.objectName().startsWith(QLatin1String("Option1"))) {
        EXPECT_EQ(option.toolTip(), QStringLiteral(" Increase Buffer "));
      }
    });
  }
}

TEST(Form1Design, LabelsStandBesideTheirBoxes) {
  Form1 form;
  for (const auto& [box, caption] : kBoxLabels) {
    const QWidget* target = control(form, box);
    ASSERT_NE(target, nullptr) << box;
    QStringList captions;
    for (const QLabel* label : form.findChildren<QLabel*>()) {
      if (label->buddy() == target) captions << label->text();
    }
    EXPECT_EQ(captions, QStringList{QString::fromUtf8(caption)}) << box;
  }
}

TEST(Form1Design, ControlArraysReachEveryElementByIndex) {
  Form1 form;
  // Generic, so one check serves arrays of different element types. Each element's name is the
  // array name, an underscore and its index, such as Option1_6, and either index just outside the
  // bounds throws.
  auto expectElements = [](const auto& array, const char* name, int lbound, int ubound) {
    EXPECT_EQ(array.lbound(), lbound) << name;
    EXPECT_EQ(array.ubound(), ubound) << name;
    for (int index = lbound; index <= ubound; ++index) {
      EXPECT_EQ(array(index).objectName(), QStringLiteral("%1_%2").arg(name).arg(index));
    }
    EXPECT_THROW(array(lbound - 1), InvalidPropertyValue) << name;
    EXPECT_THROW(array(ubound + 1), InvalidPropertyValue) << name;
  };
  expectElements(form.Frame1, "Frame1", 0, 3);
  expectElements(form.Command5, "Command5", 0, 1);
  expectElements(form.Command6, "Command6", 0, 2);
  expectElements(form.Command10, "Command10", 0, 1);
  expectElements(form.Text1, "Text1", 0, 5);
  expectElements(form.Text2, "Text2", 0, 1);
  expectElements(form.Text17, "Text17", 0, 1);
  expectElements(form.Text18, "Text18", 0, 5);
  expectElements(form.Option1, "Option1", 0, 6);
  expectElements(form.Option2, "Option2", 0, 3);
  // Label2 holds only index 3, so lbound and ubound are both 3, and 2 and 4 throw.
  expectElements(form.Label2, "Label2", 3, 3);
}

TEST(Form1Design, TimersStartDisabledAtATenthOfASecond) {
  Form1 form;
  for (const FormTimer* timer : {&form.Timer1, &form.Timer2, &form.Timer3}) {
    EXPECT_FALSE(timer->enabled());
    // 100 ms, the tenth of a second in the test's name.
    EXPECT_EQ(timer->interval(), 100);
  }
  EXPECT_EQ(form.Timer1.tag(), QString());
  EXPECT_EQ(form.Timer2.tag(), QStringLiteral("JoyStick Timer"));
  EXPECT_EQ(form.Timer3.tag(), QString());
}

// Every page lies on the same area, so the window keeps one size whichever is in front, and
// that size fits a 1024x768 screen with room for the window's frame and a panel.
TEST(Form1Design, PagesShareOneAreaAndFitASmallScreen) {
  Form1 form;
  // 768 - 80 = 688 leaves room for the window frame and a panel within the height.
  const QSize largest(1024, 768 - 80);
  QSize windowSize;
  for (const auto& view : testing::pageViews(form)) {
    const QImage image = testing::renderPage(form, view);
    EXPECT_LE(image.width(), largest.width()) << view.name.toStdString();
    EXPECT_LE(image.height(), largest.height()) << view.name.toStdString();
    // The first page rendered sets the size that every other page must match.
    if (windowSize.isEmpty()) windowSize = image.size();
    EXPECT_EQ(image.size(), windowSize) << view.name.toStdString();
    // Every page must take exactly the geometry of the first page, Frame1_0.
    EXPECT_EQ(view.page->geometry(), form.Frame1_0->geometry()) << view.name.toStdString();
  }
  // The window's smallest useful size must fit the same bounds as the rendered pages.
  EXPECT_LE(form.minimumSizeHint().width(), largest.width());
  EXPECT_LE(form.minimumSizeHint().height(), largest.height());
}

}  // namespace
}  // namespace tessaly::shell
