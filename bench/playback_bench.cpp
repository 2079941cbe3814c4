// playback_bench [SECONDS]: the player's engine on the real SDL backend (the driver SDL picks,
// or SDL_AUDIODRIVER), with the real main window offscreen and the real decoder control.
// Prints the time from pressing Play to the first bytes the sound card takes, over 20 starts,
// and the CPU time the process uses while SECONDS (default 60) of audio play.
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "brindle_control.h"
#include "form1.h"
#include "player.h"
#include "run_until.h"
#include "vox_encoder.h"
#include "window_messages.h"

namespace {

using namespace tessaly;

double CpuSeconds(int who = RUSAGE_SELF) {
  rusage usage{};
  getrusage(who, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `ms` with nothing of the bench's own waking it.
void IdleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  QApplication app(argc, argv);

  const std::string path = "/tmp/playback_bench.vox";
  {
    const auto vox =
        brindle_tools::EncodeVox(brindle_tools::SynthesizeSpeechLike(seconds + 10.0, 6000));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(vox.data()), static_cast<std::streamsize>(vox.size()));
  }

  shell::Form1 form;
  BrindleControl brindle;
  if (!brindle.created()) {
    std::fprintf(stderr, "playback_bench: %s\n", brindle.creationError().c_str());
    return 1;
  }
  Player player(form, brindle);
  player.gBufferCount = 5;
  player.SizeBufferTables(player.gBufferCount);
  form.Text15->setText("0");
  player.OpenPlayerFile(path);

  std::vector<double> startMs;
  for (int i = 0; i < 20; ++i) {
    brindle.zq_FilePosition(0, 0);
    QElapsedTimer timer;
    timer.start();
    form.Command3->press();
    if (!RunUntil([&] { return player.GetPlayedBytes() > 0; }, 2000)) {
      std::fprintf(stderr, "playback_bench: no sound reached the device (is there one?)\n");
      return 1;
    }
    startMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    form.Command4->press();
    RunUntil([&] { return player.gWaveOut == 0; }, 2000);
  }
  std::sort(startMs.begin(), startMs.end());
  std::printf("Play to first bytes taken by the sound card: median %.1f ms, max %.1f ms\n",
              startMs[startMs.size() / 2], startMs.back());

  brindle.zq_FilePosition(0, 0);
  form.Command3->press();
  const double cpuBefore = CpuSeconds();
  const double guiBefore = CpuSeconds(RUSAGE_THREAD);
  QElapsedTimer wall;
  wall.start();
  IdleFor(seconds * 1000);
  const double cpu = CpuSeconds() - cpuBefore;
  const double gui = CpuSeconds(RUSAGE_THREAD) - guiBefore;
  const double elapsed = static_cast<double>(wall.elapsed()) / 1000;
  std::printf(
      "Playing %.1f s: %.3f s of CPU, %.2f%% of one core (the player's own thread: "
      "%.2f%%, the sound driver's thread the rest)\n",
      elapsed, cpu, 100 * cpu / elapsed, 100 * gui / elapsed);
  form.Command4->press();
  RunUntil([&] { return player.gWaveOut == 0; }, 2000);
  std::remove(path.c_str());
  return 0;
}
