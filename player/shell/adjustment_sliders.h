// The Player page's adjustment sliders (volume, pitch, speed, silence cut), the position slider
// and the source-rate boxes, and how a change reaches the engine and the decoder control.
#pragma once

namespace tessaly {

void Slider1_Change();  // volume: read by the engine at every refill
void Slider2_Change();  // pitch
void Slider3_Change();  // speed: the device rate and the length shown
void Slider5_Change();  // silence cut
void Slider3_MouseUp();
void Slider4_MouseDown();
void Slider4_MouseUp();
void Text2_Change(int index);
void Text2_GotFocus(int index);

void InstallSliderHandlers();

}  // namespace tessaly
