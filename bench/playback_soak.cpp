// playback_soak [CYCLES]: the player's engine on the real SDL backend, with the real main window
// offscreen and the real decoder control, through CYCLES (default 10000) rounds of: open a
// recording, play, seek forward, stop, play to the end. Prints the resident memory and the open
// file descriptors every 1000 cycles; both should stay flat after the first 1000.
//
// Sound goes to SDL's disk driver writing to /dev/null without its real-time delay, so a cycle
// takes as long as the engine's own work and waits, not the length of the recording.
#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "brindle_control.h"
#include "form1.h"
#include "player.h"
#include "run_until.h"
#include "vox_encoder.h"

namespace {

using namespace tessaly;

constexpr int kReportEvery = 1000;
constexpr int kStepLimitMs = 5000;

double ResidentMiB() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

int OpenDescriptors() {
  int count = 0;
  if (DIR* fds = opendir("/proc/self/fd")) {
    while (const dirent* entry = readdir(fds))
      if (entry->d_name[0] != '.') ++count;
    closedir(fds);
    --count;  // the listing's own
  }
  return count;
}

void WriteRecording(const std::string& path, double seconds) {
  const auto vox = brindle_tools::EncodeVox(brindle_tools::SynthesizeSpeechLike(seconds, 6000));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(vox.data()), static_cast<std::streamsize>(vox.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 10000;
  // The disk driver announces itself at every open; ten thousand times says nothing new.
  SDL_LogSetOutputFunction([](void*, int, SDL_LogPriority, const char*) {}, nullptr);
  QApplication app(argc, argv);

  char folder[] = "/tmp/playback_soak-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  // Two recordings, opened in turn, so every open replaces a file the control holds.
  const std::string paths[] = {std::string(folder) + "/first.vox",
                               std::string(folder) + "/second.vox"};
  WriteRecording(paths[0], 3.0);
  WriteRecording(paths[1], 2.0);

  shell::Form1 form;
  BrindleControl brindle;
  if (!brindle.created()) {
    std::fprintf(stderr, "playback_soak: %s\n", brindle.creationError().c_str());
    return 1;
  }
  // The first-run settings, whatever the user running the bench has stored.
  setenv("XDG_CONFIG_HOME", folder, 1);
  Player player(form, brindle);
  player.Form1_Load();
  player.LoadSettings();
  form.Text11->setText("1");

  const auto fail = [&](int cycle, const char* step) {
    std::fprintf(stderr, "playback_soak: cycle %d: %s\n", cycle, step);
    return 1;
  };
  const auto stopped = [&] { return player.gWaveOut == 0 && player.gPlaying == kFalse; };
  std::printf("%8s %14s %16s\n", "cycles", "resident MiB", "open descriptors");
  for (int cycle = 1; cycle <= cycles; ++cycle) {
    player.OpenPlayerFile(paths[cycle % 2]);
    if (!form.Timer1.enabled()) return fail(cycle, "the recording did not open");
    form.Command3->press();
    if (!RunUntil([&] { return player.GetPlayedBytes() > 0; }, kStepLimitMs))
      return fail(cycle, "no sound reached the device");
    form.Command5(1).press();  // forward: stops the play
    form.Command4->press();
    if (!RunUntil(stopped, kStepLimitMs)) return fail(cycle, "the stopped device stayed open");
    form.Command3->press();
    if (!RunUntil(stopped, kStepLimitMs)) return fail(cycle, "the play did not end");
    if (cycle % kReportEvery == 0) {
      std::printf("%8d %14.1f %16d\n", cycle, ResidentMiB(), OpenDescriptors());
      std::fflush(stdout);
    }
  }
  for (const std::string& path : paths) std::remove(path.c_str());
  rmdir(folder);
  return 0;
}
