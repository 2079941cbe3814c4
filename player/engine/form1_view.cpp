/*
 * Implements the player view by writing to the Player page's controls. The position slider and the
 * progress bar move together, and the elapsed and length fields take time text already formatted
 * by the caller.
 */
#include "form1_view.h"

#include "form1.h"

namespace tessaly {

void Form1View::showPosition(int percent, const std::string& elapsed) {
  form_.Slider4->setValue(percent);
  // The bar copies the slider's own value rather than percent, so both always show the same
  // number.
  form_.ProgressBar1->setValue(form_.Slider4->value());
  form_.Text13->setText(QString::fromStdString(elapsed));
}

void Form1View::showNoPosition() {
  form_.Slider4->setMinimum(0);
  form_.Slider4->setMaximum(100);
  form_.ProgressBar1->setValue(form_.ProgressBar1->minimum());
}

void Form1View::showEnd() {
  form_.Slider4->setValue(form_.Slider4->maximum());
  form_.ProgressBar1->setValue(form_.Slider4->value());
  // At the end the elapsed field repeats the length text, so both read the same.
  form_.Text13->setText(form_.Text14->text());
}

void Form1View::showLength(const std::string& length) {
  form_.Text14->setText(QString::fromStdString(length));
}

void Form1View::showBufferTime(const std::string& time) {
  form_.ProgressBar1->setToolTip(QString::fromStdString(" Current buffer size " + time + " "));
}

// The label "Invalid Speed auto adjusting" stands in the speed slider's place while it shows.
void Form1View::showSpeedAutoAdjusting(bool adjusting) {
  form_.Label9->setVisible(adjusting);
  form_.Slider3->setVisible(!adjusting);
  if (adjusting) form_.Label9->repaint();
}

}  // namespace tessaly
