// The Converter and Debug pages: "Convert" turns the VOX file named in the first box into the
// WAV file named in the second, and "MakeHead" shows the wave-header values a conversion of a
// file would write. The control does the work; these handlers feed it the boxes and report.
#include "brindle_codes.h"
#include "brindle_control.h"
#include "form1.h"
#include "format_time.h"
#include "player.h"
#include "program_info.h"

namespace tessaly {
namespace {

// Blanks typed before or after a path are not part of it; blanks inside it are.
std::string WithoutOuterBlanks(const QString& text) {
  qsizetype first = 0;
  qsizetype end = text.size();
  while (first < end && text[first] == ' ') ++first;
  while (end > first && text[end - 1] == ' ') --end;
  return text.mid(first, end - first).toStdString();
}

QString ConversionStatus(int16_t result) {
  if (result == brindle::kOpenFailed) return "Cannot open source file";
  if (result == brindle::kOutputFailed) return "Cannot create output file";
  return "Ok";
}

}  // namespace

void Player::Command1_Click() {
  shell::Form1& form = Form1();
  auto& pointer = *services_.mousePointer;
  pointer.setShape(platform::PointerShape::kBusy);
  pedal.SetPolling(false);
  // The conversion blocks the window until it ends: nothing may go on playing meanwhile.
  if (form.Command4->isEnabled()) form.Command4->press();
  const int16_t result = Brindle1().zq_Brindle(WithoutOuterBlanks(form.Text1(0).text()),
                                               WithoutOuterBlanks(form.Text1(1).text()));
  // The paths are shown as typed, so a typist sees exactly what the boxes held.
  services_.messageBoxes->show(
      ConversionStatus(result) + " Return code [" + QString::number(result) +
          "]\r\nInput file: " + form.Text1(0).text() + "\r\nOut file: " + form.Text1(1).text(),
      kProgramTitle, platform::MB_OK | platform::MB_ICONINFORMATION);
  pedal.SetPolling(true);
  pointer.setShape(platform::PointerShape::kNormal);
}

void Player::Command2_Click() {
  shell::Form1& form = Form1();
  WaveHeaderValues header;
  const int16_t result =
      Brindle1().zq_GetWaveHeader(WithoutOuterBlanks(form.Text1(2).text()), header);
  // A file that cannot be opened shows every value as 0.
  form.Text3->setText(QString::number(header.SamplesPerSec));
  form.Text4->setText(QString::number(header.Size));
  form.Text5->setText(QString::number(header.BlockAlign));
  form.Text6->setText(QString::number(header.Channels));
  form.Text7->setText(QString::number(header.FormatTag));
  form.Text8->setText(QString::number(header.AvgBytesPerSec));
  form.Text9->setText(QString::number(header.BitsPerSample));
  if (result == brindle::kOpenFailed) return;
  const double seconds =
      header.AvgBytesPerSec > 0 ? static_cast<double>(header.Size) / header.AvgBytesPerSec : 0.0;
  form.Text12->setText(QString::fromStdString(FormatTime(seconds)));
}

void Player::installConverterHandlers() {
  shell::Form1& form = Form1();
  form.Command1->onClick = [this] { Command1_Click(); };
  form.Command2->onClick = [this] { Command2_Click(); };
}

}  // namespace tessaly
