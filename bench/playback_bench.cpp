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
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <functional>
#include <vector>

#include "adjustment_sliders.h"
#include "brindle_control.h"
#include "buffer_ring.h"
#include "engine_state.h"
#include "file_opening.h"
#include "form1.h"
#include "player_objects.h"
#include "transport.h"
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

// Runs an event loop, as the program's own loop does, until `done` (looked at every
// millisecond) or `ms` have passed.
bool RunFor(const std::function<bool()>& done, int ms) {
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  check.start(1);
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
  return done();
}

// Runs the event loop for `ms` with nothing of the bench's own waking it.
void IdleFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// CPU seconds of each thread of the process so far, by its name.
void PrintThreadTimes() {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const size_t close = line.rfind(')');
    const std::string name = line.substr(line.find('(') + 1, close - line.find('(') - 1);
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
      if (i == 14) utime = std::stoull(field);
      if (i == 15) stime = std::stoull(field);
    }
    std::printf("  thread %-16s %.3f s\n", name.c_str(),
                static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK)));
  }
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
  SetPlayerObjects(&form, &brindle);
  InstallTransportHandlers();
  InstallSliderHandlers();
  gBufferCount = 5;
  SizeBufferTables(gBufferCount);
  form.Text15->setText("0");
  OpenPlayerFile(path);

  std::vector<double> startMs;
  for (int i = 0; i < 20; ++i) {
    brindle.zq_FilePosition(0, 0);
    QElapsedTimer timer;
    timer.start();
    form.Command3->press();
    if (!RunFor([] { return GetPlayedBytes() > 0; }, 2000)) {
      std::fprintf(stderr, "playback_bench: no sound reached the device (is there one?)\n");
      return 1;
    }
    startMs.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    form.Command4->press();
    RunFor([] { return gWaveOut == 0; }, 2000);
  }
  std::sort(startMs.begin(), startMs.end());
  std::printf("Play to first bytes taken by the sound card: median %.1f ms, max %.1f ms\n",
              startMs[startMs.size() / 2], startMs.back());

  if (qEnvironmentVariableIsSet("BENCH_TICK_COST")) {
    const double before = CpuSeconds();
    for (int i = 0; i < 10000; ++i) {
      gPosition = (i % 100) * 1200;
      Timer1_Timer();
    }
    std::printf("Display refresh: %.1f us of CPU each\n", (CpuSeconds() - before) * 100);
  }
  if (qEnvironmentVariableIsSet("BENCH_IDLE_BASELINE")) {
    const double idleBefore = CpuSeconds();
    IdleFor(10000);
    std::printf("Idle 10 s: %.3f s of CPU\n", CpuSeconds() - idleBefore);
  }
  if (qEnvironmentVariableIsSet("BENCH_NO_DISPLAY_TIMER")) form.Timer1.setEnabled(false);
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
  std::printf("Playing %.1f s: %.3f s of CPU, %.2f%% of one core (the player's own thread: "
              "%.2f%%, the sound driver's thread the rest)\n",
              elapsed, cpu, 100 * cpu / elapsed, 100 * gui / elapsed);
  if (qEnvironmentVariableIsSet("BENCH_THREADS")) PrintThreadTimes();
  form.Command4->press();
  RunFor([] { return gWaveOut == 0; }, 2000);
  std::remove(path.c_str());
  return 0;
}
