/*
 * Starts ffmpeg with its standard input joined to a pipe and streams raw frames into it. The
 * constructor spawns the process and keeps the write end, add sends one picture as tightly packed
 * rows, and finish closes the pipe and collects the exit status. A pipe_ of -1 means that nothing
 * more can be sent, while pid_ stays set until the process has been waited for.
 */
#include "video/ClipEncoder.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace clips {

ClipEncoder::ClipEncoder(const std::filesystem::path& file, int width, int height, int fps)
    : width_(width), height_(height) {
  std::filesystem::create_directories(file.parent_path());
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  const std::string rate = std::to_string(fps);
  std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt", "bgra",
                                   "-s", size, "-r", rate, "-i", "-", "-an", "-c:v", "libx264", "-preset",
                                   "veryslow", "-crf", "30", "-tune", "animation", "-pix_fmt", "yuv420p",
                                   "-movflags", "+faststart", "-map_metadata", "-1", "-fflags", "+bitexact",
                                   file.string()};
  std::vector<char*> argv;
  // These pointers refer to the strings in args, which must stay unchanged until the spawn. The
  // null added below ends the list.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
  // If the child kept this write end, it would never see the end of its own input.
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  pid_t pid;
  if (posix_spawnp(&pid, "ffmpeg", &actions, nullptr, argv.data(), environ) == 0) {
    pid_ = pid;
    pipe_ = fds[1];
  } else {
    close(fds[1]);
  }
  posix_spawn_file_actions_destroy(&actions);
  close(fds[0]);
}

ClipEncoder::~ClipEncoder() { finish(); }

void ClipEncoder::add(SDL_Surface* picture) {
  if (pipe_ < 0) return;
  SDL_LockSurface(picture);
  for (int y = 0; y < height_ && pipe_ >= 0; ++y) {
    const char* row = static_cast<const char*>(picture->pixels) + static_cast<ptrdiff_t>(y) * picture->pitch;
    // Only the visible pixels are sent, 4 bytes each: a width of 540 gives 2160 bytes, and any
    // padding up to the pitch is skipped.
    size_t left = static_cast<size_t>(width_) * 4;
    while (left > 0) {
      const ssize_t wrote = write(pipe_, row, left);
      if (wrote <= 0) {
        close(pipe_);
        pipe_ = -1;
        break;
      }
      // A pipe may accept only part of a row, so the loop continues from the first unsent byte.
      row += wrote;
      left -= static_cast<size_t>(wrote);
    }
  }
  SDL_UnlockSurface(picture);
}

// The pipe is closed before the wait because ffmpeg reads until its input ends. A second call
// returns false, as the process is already collected.
bool ClipEncoder::finish() {
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  if (pid_ < 0) return false;
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace clips
